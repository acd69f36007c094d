/*
 * Shows a template's output port and colour on two encoders. setTemplateData reduces template and
 * settings to four stored values and calls refresh when one of them changed; refresh then sets
 * each encoder's position and its text. The text is worked out apart from the position, because
 * "Global" also names the device's setting.
 */
#include "viewmodels/midi_templates/midi_template_general_settings_model.hpp"

#include "board/leds/led_colors.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/lists/color_list.hpp"

namespace vq::odr::renderer {
namespace {

constexpr int output_port_encoder = 0;
constexpr int color_encoder = 2;
// The colour of a device whose own colour is not an LED colour.
constexpr std::uint8_t fallback_color_code = 11;

// The output port menu: Global, USB, MIDI, Dual.
constexpr int output_port_values = 4;
// The stored preference counts USB 0, Dual 1, MIDI 2, while the menu runs Global, USB, MIDI, Dual.
// Dual is therefore preference 1 but menu position 3. An unknown preference lands on position 0,
// and outputPortText gives it an empty text.
constexpr int output_port_value(std::uint8_t preference)
{
    switch (preference) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}

// Returns whether the field took a new value, so the caller can gather several results into one
// decision to refresh.
template <class Value>
bool store(Value& field, const Value& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

MidiTemplateGeneralSettingsModel::MidiTemplateGeneralSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent), erpRow_(new ErpRowModel(this))
{
    buildRows();
}

void MidiTemplateGeneralSettingsModel::buildRows()
{
    // The parameter gets its name, range and section once; later calls change just the position
    // and the text.
    const auto build = [this](int index, const QString& name, int values, const QString& section) {
        ErpParameter* parameter = erpRow_->parameter(index);
        parameter->setName(name);
        auto* value = new DiscreteErpValueModel(this);
        value->setNumValues(values);
        parameter->setValue(value, false);
        parameter->setSectionName(section);
        parameter->setVisible(true);
    };
    build(output_port_encoder, QStringLiteral("Output port"), output_port_values, QStringLiteral("MIDI"));
    build(color_encoder, QStringLiteral("Color"), stm32mp1::pmx_mk3::led_palette_size, QStringLiteral("LEDS"));
}

void MidiTemplateGeneralSettingsModel::setTemplateData(const midi_mappings::midi_template& midiTemplate,
                                                       const odr::pmx::settings::settings_model_data& settings)
{
    std::optional<std::uint8_t> preference;
    if (midiTemplate.midi_output_preference) {
        preference = static_cast<std::uint8_t>(*midiTemplate.midi_output_preference);
    }
    bool changed = store(deviceColorCode_,
                         led_color_code_from_symbol(settings.global_led_color).value_or(fallback_color_code));
    // The |= evaluates its right side even when changed is already true, so all four fields are
    // stored. A short-circuiting || would leave the later ones stale after the first difference.
    changed |= store(templateColorCode_, led_color_code_from_symbol(midiTemplate.color));
    changed |= store(deviceOutputPort_, static_cast<int>(settings.midi_output_port));
    changed |= store(outputPreference_, preference);
    if (changed) {
        refresh();
    }
}

void MidiTemplateGeneralSettingsModel::refresh()
{
    if (!erpRow_) {
        return;
    }
    erpRow_->setDiscreteValue(output_port_encoder, outputPreference_ ? output_port_value(*outputPreference_) : 0);
    if (BaseErpValueModel* value = erpRow_->parameter(output_port_encoder)->value()) {
        value->setValueString(outputPortText(), {});
    }
    // Position 0 stands in both for a template without a colour and for a code the palette does
    // not know; colorText tells the first case apart with "Global (...)".
    int colorIndex = 0;
    if (templateColorCode_) {
        colorIndex = stm32mp1::pmx_mk3::led_color_index_from_code(*templateColorCode_).value_or(0);
    }
    erpRow_->setDiscreteValue(color_encoder, colorIndex);
    if (BaseErpValueModel* value = erpRow_->parameter(color_encoder)->value()) {
        value->setValueString(colorText(), {});
    }
}

QString MidiTemplateGeneralSettingsModel::outputPortText() const
{
    // Without a preference the device's port goes in brackets: port 0 gives "Global (USB)".
    if (!outputPreference_) {
        return QStringLiteral("Global (%1)").arg(deviceOutputPort_ == 0 ? QStringLiteral("USB") : QStringLiteral("Dual"));
    }
    switch (*outputPreference_) {
    case 0:
        return QStringLiteral("USB");
    case 1:
        return QStringLiteral("Dual");
    case 2:
        return QStringLiteral("MIDI");
    default:
        return {};
    }
}

QString MidiTemplateGeneralSettingsModel::colorText() const
{
    if (templateColorCode_) {
        return ColorList::colorNameForIndex(*templateColorCode_);
    }
    return QStringLiteral("Global (%1)").arg(ColorList::colorNameForIndex(deviceColorCode_));
}

}  // namespace vq::odr::renderer
