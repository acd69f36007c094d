#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "models/fluxplay_engines/fluxplay_scale_engine_state.hpp"
#include "viewmodels/erp/erp_row_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The scale and chord engine of the Fluxplay page on seven encoders (scale,
// key mode and chord settings); the chord mode decides which chord settings
// show. The engine's on/off state around it, filled from the device's own
// scale engine or from the host's. GUI thread.
namespace vq::odr::renderer {

class ScaleMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpRowModel* scaleRowModel READ scaleRowModel CONSTANT)

public:
    enum ChordMode { Off = 0, Harmonizer = 1, ChordSet = 2, UserChord = 3 };
    Q_ENUM(ChordMode)

    // The encoders (0 based).
    enum Slot { RootNote = 0, Bank = 1, ScaleType = 2, KeyMode = 3, ChordModeSlot = 4, ChordType = 5, Position = 6 };

    explicit ScaleMode(QObject* parent = nullptr);

    // Null once gone.
    ErpRowModel* scaleRowModel() const { return row_; }
    ChordMode chordMode() const { return chordMode_; }
    // Without `force` the same mode changes nothing.
    void setChordMode(ChordMode mode, bool force = false);
    // Offers "User Chord" as a fourth chord mode.
    void setUserChordsEnabled(bool enabled);
    // The root note's spoken name; logs an index past the twelve notes.
    void updateAccessibleRootNote(int index);

    MenuErpValueModel& rootNote() const { return *rootNote_; }
    MenuErpValueModel& bank() const { return *bank_; }
    MenuErpValueModel& scaleType() const { return *scaleType_; }
    MenuErpValueModel& keyMode() const { return *keyMode_; }
    MenuErpValueModel& chordModeMenu() const { return *chordModeMenu_; }
    MenuErpValueModel& position() const { return *position_; }
    MenuErpValueModel& harmonizerMenu() const { return *harmonizer_; }
    MenuErpValueModel& chordSetMenu() const { return *chordSet_; }
    MenuErpValueModel& userChordMenu() const { return *userChord_; }

signals:
    void modeChanged();

private:
    QPointer<ErpRowModel> row_;
    ChordMode chordMode_ = Off;
    MenuErpValueModel* rootNote_;
    MenuErpValueModel* bank_;
    MenuErpValueModel* scaleType_;
    MenuErpValueModel* keyMode_;
    MenuErpValueModel* chordModeMenu_;
    MenuErpValueModel* position_;
    // Shown on the chord type encoder by mode; each lives with this model.
    MenuErpValueModel* chordSet_;
    MenuErpValueModel* harmonizer_;
    MenuErpValueModel* userChord_;
};

class ScaleEngineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(ScaleMode* scaleMode READ scaleMode NOTIFY scaleModeChanged)

public:
    explicit ScaleEngineModel(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool enabled() const = 0;
    ScaleMode* scaleMode() { return &scaleMode_; }
    const ScaleMode& scaleMode() const { return scaleMode_; }

signals:
    void enabledChanged();
    void scaleModeChanged();

private:
    ScaleMode scaleMode_{this};
};

// The device's own scale engine, filled at construction from its defaults.
class OnBoardScaleEngineModel : public ScaleEngineModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit OnBoardScaleEngineModel(QObject* parent = nullptr);

    bool enabled() const override { return data_.enabled; }
    void setScaleData(const models::scale_model_data& data);

private:
    void setHarmonizer(const models::scale_model_data& data, bool refill);

    models::scale_model_data data_;
};

// The host's scale engine, whose settings bring their own choices.
class ExternalScaleEngineModel : public ScaleEngineModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit ExternalScaleEngineModel(QObject* parent = nullptr) : ScaleEngineModel(parent) {}

    bool enabled() const override { return enabled_; }
    void setData(bool enabled, const models::fluxplay_scale_engine_model& settings, bool userChordsEnabled);

private:
    // The menus; the chord mode too when `whole`.
    void apply(const models::fluxplay_scale_settings& settings, bool whole);
    void apply(const models::fluxplay_harmonizer_settings& settings, bool whole);
    void apply(const models::fluxplay_chord_set_settings& settings, bool whole);
    void apply(const models::fluxplay_user_chord_settings& settings, bool whole);
    void applyRootNote(const models::item_selection_list& rootNote);

    bool enabled_ = false;
    bool userChordsEnabled_ = false;
    bool initialised_ = false;
    models::fluxplay_scale_engine_model settings_;
};

}  // namespace vq::odr::renderer
