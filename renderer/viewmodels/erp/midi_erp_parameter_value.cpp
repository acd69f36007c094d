/*
 * Maps a 7-bit MIDI value to a knob position, and computes the text on demand from the stored
 * value and display type. Position changes are forwarded as text changes, so readers ask for the
 * text again although no text is ever stored.
 */
#include "viewmodels/erp/midi_erp_parameter_value.hpp"

#include <fmt/format.h>

#include <cmath>

namespace vq::odr::renderer {
namespace {

constexpr int centre = 64;
constexpr float full_scale = 127.0F;

QString percent(float value)
{
    return QString::fromStdString(fmt::format("{:.0f}%", value));
}

QString gm_volume(int value)
{
    // Zero has no finite logarithm, so it gets a fixed text. In between, 64 gives 40 * log10(64 /
    // 127), shown as -11.9dB.
    if (value == 0) {
        return QStringLiteral("-\u221EdB");
    }
    if (value == 127) {
        return QStringLiteral("0dB");
    }
    return QString::fromStdString(fmt::format("{:.1f}dB", 40.0F * std::log10(static_cast<float>(value) / full_scale)));
}

}  // namespace

MidiERPParameterValue::MidiERPParameterValue(QObject* parent) : KnobErpValueModel(parent)
{
    connect(this, &ValueErpValueModel::valueChanged, this, &BaseErpValueModel::valueStringChanged);
}

void MidiERPParameterValue::setParameter(int midiValue, std::uint8_t displayType)
{
    if (displayType_ != displayType) {
        displayType_ = displayType;
        setBipolar(isBipolar());
        emit valueStringChanged();
        emit bipolarChanged();
    }
    setMidiValue(midiValue);
}

// A centred knob puts 64 exactly in the middle.
void MidiERPParameterValue::setMidiValue(int midiValue)
{
    // Stored before setValue, whose signal makes readers call valueString, which reads this field.
    midiValue_ = midiValue;
    const auto value = static_cast<float>(midiValue);
    // The lower half divides by 128, so 64 gives 0.5 and not 0.504; above it 127 still reaches 1.
    setValue(isBipolar() && midiValue <= centre ? value * 0.0078125F : value / full_scale);
}

QString MidiERPParameterValue::valueString() const
{
    const auto centred = static_cast<float>(midiValue_ - centre) / full_scale * 100.0F;
    switch (displayType_) {
    case UnipolarInt:
        return QString::number(midiValue_);
    case BipolarInt:
        return QString::number(midiValue_ - centre);
    case UnipolarPercent:
        return percent(static_cast<float>(midiValue_) / full_scale * 100.0F);
    case BipolarPercent:
        // Rounding before doubling makes the ends even: 127 gives 49.6, then 50, then 100%, and 0
        // gives -100%. Doubling first would show 99% and -101%.
        return percent(2.0F * std::round(centred));
    case BipolarPercent50:
        return percent(centred);
    default:
        return gm_volume(midiValue_);
    }
}

bool MidiERPParameterValue::isBipolar() const
{
    return displayType_ == BipolarInt || displayType_ == BipolarPercent || displayType_ == BipolarPercent50;
}

TempoSyncPluginParameter::TempoSyncPluginParameter(QObject* parent) : IconToggleErpValueModel(parent)
{
    setIcon(QStringLiteral("qrc:/qt/qml/TarnCore/resources/qt/images/toggleTapTempo.webp"));
}

}  // namespace vq::odr::renderer
