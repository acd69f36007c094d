#pragma once

#include "viewmodels/erp/erp_value_models.hpp"

#include <QString>

#include <cstdint>

// The knob under an encoder of the standalone MIDI page: a 7-bit MIDI value
// shown as a plain or centred number, one of three percentage scales or the
// General MIDI volume in decibels. Every value change announces a new text.
// GUI thread.
namespace vq::odr::renderer {

class MidiERPParameterValue : public KnobErpValueModel {
    Q_OBJECT

public:
    // As MIDI templates store them.
    enum DisplayType : std::uint8_t {
        UnipolarInt = 0,
        BipolarInt = 1,
        UnipolarPercent = 2,
        BipolarPercent = 3,
        BipolarPercent50 = 4,
        GmVolumeDb = 5,
    };

    explicit MidiERPParameterValue(QObject* parent = nullptr);

    // A new display type re-announces the text and the bipolar flag even
    // when the flag stays.
    void setParameter(int midiValue, std::uint8_t displayType);
    void setMidiValue(int midiValue);

    QString valueString() const override;
    int midiValue() const { return midiValue_; }
    std::uint8_t displayType() const { return displayType_; }

private:
    bool isBipolar() const;

    int midiValue_ = 0;
    std::uint8_t displayType_ = UnipolarInt;
};

// The icon toggle of a plug-in's tempo-sync parameter, with the tap-tempo
// picture.
class TempoSyncPluginParameter : public IconToggleErpValueModel {
public:
    explicit TempoSyncPluginParameter(QObject* parent = nullptr);
};

}  // namespace vq::odr::renderer
