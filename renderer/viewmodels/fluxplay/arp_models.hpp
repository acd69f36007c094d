#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "viewmodels/buttons/screen_buttons.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/fluxplay/fluxplay_values.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The arpeggiator of the Fluxplay page on the encoders: two rows of
// parameters (main and advanced) and the four rate shortcuts, in arpeggiator
// or note-repeat mode; the engine's on/off state around it, filled from the
// device's own arpeggiator or from the host's. GUI thread.
namespace vq::odr::renderer {

class ArpModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool noteRepeatSelected READ noteRepeatSelected NOTIFY noteRepeatSelectedChanged)
    Q_PROPERTY(ErpRowModel* arpRowModel READ arpRowModel NOTIFY arpRowModelChanged)

public:
    static constexpr int shortcut_count = 4;

    // The parameters by row and encoder (0 based).
    enum Slot {
        Mode = 0,
        Type = 1,
        Rate = 2,
        Sequence = 3,
        Swing = 4,
        Octaves = 5,
        Dynamic = 6,
        Gate = 7,
        Retrigger = 0,
        Repeat = 1,
        Offset = 2,
        Inversion = 3,
        MinKey = 4,
        MaxKey = 5,
    };

    explicit ArpModel(QObject* parent = nullptr);
    ~ArpModel() override;

    bool noteRepeatSelected() const { return mode_->on(); }
    // The row of the page; null past the two rows or once gone.
    ErpRowModel* arpRowModel() const { return row(page_); }
    ErpRowModel* row(int index) const;

    std::uint8_t page() const { return page_; }
    // Announces a new page with arpRowModelChanged.
    void setPage(std::uint8_t page);
    bool hold() const { return hold_; }
    void setHold(bool hold);
    // Owned here without a parent; the Fluxplay page shows them.
    SingleScreenButton* shortcutButton(int index) const;
    void setShortcut(int index, const QString& text, bool checked);

    ToggleErpValueModel& mode() const { return *mode_; }
    MenuErpValueModel& type() const { return *type_; }
    MenuErpValueModel& rate() const { return *rate_; }
    MenuErpValueModel& sequence() const { return *sequence_; }
    FluxplayFloatRangeErpValue& swing() const { return *swing_; }
    MenuErpValueModel& octaves() const { return *octaves_; }
    FluxplayFloatRangeErpValue& dynamic() const { return *dynamic_; }
    FluxplayFloatRangeErpValue& gate() const { return *gate_; }
    MenuErpValueModel& retrigger() const { return *retrigger_; }
    MenuErpValueModel& repeat() const { return *repeat_; }
    MenuErpValueModel& offset() const { return *offset_; }
    MenuErpValueModel& inversion() const { return *inversion_; }
    FluxplayNoteRangeErpValue& minKey() const { return *minKey_; }
    FluxplayNoteRangeErpValue& maxKey() const { return *maxKey_; }

signals:
    void holdChanged();
    void arpRowModelChanged();
    void noteRepeatSelectedChanged();

private:
    void updateMode();

    std::uint8_t page_ = 0;
    bool hold_ = false;
    std::array<std::unique_ptr<SingleScreenButton>, shortcut_count> shortcuts_;
    std::array<QPointer<ErpRowModel>, 2> rows_;
    ToggleErpValueModel* mode_;
    MenuErpValueModel* type_;
    MenuErpValueModel* rate_;
    MenuErpValueModel* sequence_;
    FluxplayFloatRangeErpValue* swing_;
    MenuErpValueModel* octaves_;
    FluxplayFloatRangeErpValue* dynamic_;
    FluxplayFloatRangeErpValue* gate_;
    MenuErpValueModel* retrigger_;
    MenuErpValueModel* repeat_;
    MenuErpValueModel* offset_;
    MenuErpValueModel* inversion_;
    FluxplayNoteRangeErpValue* minKey_;
    FluxplayNoteRangeErpValue* maxKey_;
};

class ArpEngineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool modeInteractive READ modeInteractive NOTIFY modeInteractiveChanged)
    Q_PROPERTY(ArpModel* engine READ engine CONSTANT)

public:
    explicit ArpEngineModel(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool enabled() const = 0;
    virtual bool modeInteractive() const { return true; }
    ArpModel* engine() { return &engine_; }
    const ArpModel& engine() const { return engine_; }

signals:
    void enabledChanged();
    void modeInteractiveChanged();
    // The shortcuts or hold changed.
    void buttonStateChanged();

private:
    ArpModel engine_{this};
};

// The device's own arpeggiator, filled at construction from its defaults.
class OnboardArpEngineModel : public ArpEngineModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit OnboardArpEngineModel(QObject* parent = nullptr);

    bool enabled() const override { return data_.enabled; }
    void setArpeggiatorData(const models::arpeggiator_model_data& data);

private:
    // Rate, swing, gate, hold and the shortcuts always; the arpeggiator's
    // own parameters only in its mode, or with `everything`.
    void apply(const models::arpeggiator_model_data& data, bool everything);

    models::arpeggiator_model_data data_;
    bool initialised_ = false;
};

// The host's arpeggiator, whose settings bring their own choices and ranges.
class ExternalArpEngineModel : public ArpEngineModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit ExternalArpEngineModel(QObject* parent = nullptr) : ArpEngineModel(parent) {}

    bool enabled() const override { return enabled_; }
    bool modeInteractive() const override { return modeInteractive_; }
    void setData(bool enabled, const models::fluxplay_arpeggiator_engine_model& settings, bool modeInteractive);

private:
    void apply(const models::fluxplay_arpeggiator_settings& settings);
    void apply(const models::fluxplay_note_repeat_settings& settings);
    void applySwing(const std::optional<models::fluxplay_value_range>& swing);
    void applyShortcuts(const models::fluxplay_softbutton_shortcuts& shortcuts, bool hold);

    bool enabled_ = false;
    bool modeInteractive_ = true;
    bool initialised_ = false;
    models::fluxplay_arpeggiator_engine_model settings_;
};

}  // namespace vq::odr::renderer
