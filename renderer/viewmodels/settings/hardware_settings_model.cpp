/*
 * Mirrors the device settings onto the encoders and buttons of the Hardware tab. Data flows one
 * way: the setters take new state, keep what the buttons need in members, and update the view
 * models from it. The output port, MIDI version and reboot request are compared with the last
 * value, so repeated data leaves their controls alone. USB output buttons follow the device info's
 * host signal instead, and setUpButtons() gives them their first state.
 */
#include "viewmodels/settings/hardware_settings_model.hpp"

#include "board/leds/led_colors.hpp"
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/settings/settings_rows.hpp"

#include <utility>

namespace vq::odr::renderer {

using settings_rows::percent;
using settings_rows::place;

HardwareSettingsModel::HardwareSettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : AbstractPageViewModel(parent), deviceInfo_(std::move(deviceInfo))
{
    buttonRow_ = new PageButtonViewModel(new ButtonViewModel, nullptr, this);
    erpRow_ = new ErpRowModel(this);
    dialog_ = new Dialog(this);
    // Needs buttonRow_ and deviceInfo_ to be set; with no row it would return without doing
    // anything.
    setUpButtons();
    // Only visibility follows the host; which port is checked stays as it was. Passing this as
    // context ends the connection with the page, so the lambda cannot run on a destroyed one, even
    // though the device info is shared and may live longer.
    connect(deviceInfo_.get(), &DeviceInfoModel::isUSBHostConnectedChanged, this, [this] {
        if (ButtonViewModel* buttons = row()) {
            buttons->setButtonVisible(MidiOutUsb, deviceInfo_->isUSBHostConnected());
            buttons->setButtonVisible(MidiOutDual, deviceInfo_->isUSBHostConnected());
        }
    });
    dialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Reboot"));

    ErpRowModel& erps = *erpRow_;
    const QString leds = QStringLiteral("LEDS");
    place(erps, LedBrightness, QStringLiteral("Brightness"), leds, new PercentageDiscreteErpValueModel, true);
    auto* color = place(erps, LedColor, QStringLiteral("Color Selection"), leds, new DiscreteErpValueModel, true);
    // Gives positions 0 to 15, the range that setModelData() fills from the colour index less one.
    color->setNumValues(16);
    place(erps, KeyGlow, QStringLiteral("Key Glow"), leds, new ToggleErpValueModel, true);
    place(erps, DisplayBrightness, QStringLiteral("Brightness"), QStringLiteral("DISPLAY"),
          new PercentageDiscreteErpValueModel, true);
}

void HardwareSettingsModel::setUpButtons()
{
    ButtonViewModel* buttons = row();
    if (!buttons) {
        return;
    }
    // The reset comes first, then everything is set again from the members, so the row shows the
    // stored state and not defaults.
    buttons->resetAllButtons();
    buttons->setDualButtonState(0, QStringLiteral("Hardware"), true, false, true);
    const bool usbHost = deviceInfo_->isUSBHostConnected();
    buttons->setButtonState(SendClock, QStringLiteral("Send Clock"), sendClockAvailable_, true, true);
    buttons->setButtonState(MidiOutUsb, QStringLiteral("MIDI Out USB"), usbHost, true, true);
    buttons->setButtonState(MidiOutDual, QStringLiteral("MIDI Out Dual"), usbHost, true, true);
    buttons->setButtonState(Midi1, QStringLiteral("MIDI 1.0"), true, true, true);
    buttons->setButtonState(Midi2, QStringLiteral("MIDI 2.0"), true, true, true);
    for (const int button : {MidiOutUsb, MidiOutDual, Midi1, Midi2}) {
        buttons->setButtonType(button, 1);
    }
    buttons->setButtonChecked(SendClock, sendClockOn_);
    checkOutputPort();
    checkMidiVersion();
}

void HardwareSettingsModel::setModelData(const odr::pmx::settings::settings_model_data& data)
{
    if (erpRow_) {
        erpRow_->setDiscreteValue(DisplayBrightness, percent(data.display_brightness));
        erpRow_->setDiscreteValue(LedBrightness, percent(data.led_brightness));
        // A symbol without a colour code leaves the colour encoder as it was.
        if (const auto code = led_color_code_from_symbol(data.global_led_color)) {
            const auto index = vq::stm32mp1::pmx_mk3::led_color_index_from_code(*code);
            // The encoder counts from 0 while the colour index counts from 1: index 5 gives
            // position 4, index 16 gives 15. Index 0 or no index gives position 0, which avoids
            // -1.
            erpRow_->setDiscreteValue(LedColor, index && *index != 0 ? *index - 1 : 0);
            erpRow_->parameter(LedColor)->setValueString(ColorList::colorNameForIndex(*code), {});
        }
        if (auto* keyGlow = qobject_cast<ToggleErpValueModel*>(erpRow_->parameter(KeyGlow)->value())) {
            keyGlow->setOn(data.keyglow_enabled);
        }
    }
    // The member starts as false, matching the MIDI 1.0 button checked at construction. The dialog
    // text is therefore first written when the data reports MIDI 2.0, and again at each switch, so
    // that it names the version now selected.
    if (data.usb_midi_2_enabled != usbMidi2Enabled_) {
        usbMidi2Enabled_ = data.usb_midi_2_enabled;
        checkMidiVersion();
        if (dialog_) {
            dialog_->setScreenText(
                QStringLiteral("Reboot the keyboard to apply the selected MIDI version (%1)")
                    .arg(usbMidi2Enabled_ ? QStringLiteral("MIDI 2.0") : QStringLiteral("MIDI 1.0")),
                QStringLiteral("When using macOS, delete the Tamsor MK3 entry in Audio MIDI Setup\n"
                               "before switching the keyboard on again"));
        }
    }
    if (data.midi_output_port != outputPort_) {
        outputPort_ = data.midi_output_port;
        checkOutputPort();
    }
}

void HardwareSettingsModel::setSendClock(bool available, bool on)
{
    // Both values are compared, as either may change alone: a hidden button still takes a new
    // checked state.
    if (available == sendClockAvailable_ && on == sendClockOn_) {
        return;
    }
    sendClockAvailable_ = available;
    sendClockOn_ = on;
    if (ButtonViewModel* buttons = row()) {
        buttons->setButtonChecked(SendClock, on);
        buttons->setButtonVisible(SendClock, available);
    }
}

void HardwareSettingsModel::setRebootDialog(std::uint8_t wanted)
{
    // Compares with the last request, not with the dialog. If the request was 1 and the dialog has
    // since been closed, another 1 does not open it again; it takes a 0 and then a new nonzero
    // value.
    if (wanted == rebootDialogWanted_) {
        return;
    }
    rebootDialogWanted_ = wanted;
    // Going from 1 to 2 passes the first test but leaves an open dialog alone, since both mean
    // "show".
    if (dialog_ && dialog_->showing() != (wanted != 0)) {
        dialog_->setShowing(wanted != 0);
    }
}

void HardwareSettingsModel::checkMidiVersion()
{
    if (ButtonViewModel* buttons = row()) {
        // Both buttons come from one flag, so exactly one of them is checked.
        buttons->setButtonChecked(Midi1, !usbMidi2Enabled_);
        buttons->setButtonChecked(Midi2, usbMidi2Enabled_);
    }
}

void HardwareSettingsModel::checkOutputPort()
{
    if (ButtonViewModel* buttons = row()) {
        // Each button is compared on its own; a port that is neither of these would leave both
        // unchecked.
        buttons->setButtonChecked(MidiOutUsb, outputPort_ == odr::pmx::settings::midi_output_port::usb_priority);
        buttons->setButtonChecked(MidiOutDual, outputPort_ == odr::pmx::settings::midi_output_port::dual);
    }
}

}  // namespace vq::odr::renderer
