/*
 * Checks the settings tabs one by one, without the page around them. Settings go in through each
 * model's setters, and the results are read back as the screen would see them: slot texts,
 * visibility, button states and dialogs. Signal spies show that unchanged input stays quiet where
 * the tabs promise it. Device information is shared with the models, so some tests change it after
 * construction and expect the tab to follow.
 */
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/settings/general_settings_model.hpp"
#include "viewmodels/settings/hardware_settings_model.hpp"
#include "viewmodels/settings/keybed_settings_model.hpp"
#include "viewmodels/settings/settings_tabs.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using odr::pmx::settings::settings_model_data;

// The texts come back in the expectations of the General tab: 2.1.0 as the renderer version,
// lumeros 5 as the OS version, K61 MK3 as the hardware and SN-0042 as the serial number.
std::shared_ptr<DeviceInfoModel> device_info()
{
    return std::make_shared<DeviceInfoModel>("2.1.0", "lumeros 5", "fw 7", "K61 MK3", "SN-0042");
}

class SettingsTabs : public ::testing::Test {
protected:
    // Created afresh for each test, before the models in the test body, and destroyed after them.
    testing::qt_application app;
};

QString text(const ErpRowModel& row, int slot)
{
    return row.parameter(slot)->valueString();
}

TEST_F(SettingsTabs, KeybedRoundsLevelsShowsAftertouchByModeAndNamesNoFixedCurve)
{
    KeybedSettingsModel keybed;
    const ErpRowModel& row = *keybed.parameters();
    EXPECT_EQ(qobject_cast<PageButtonViewModel*>(keybed.buttonRowModel())->defaultState()->dualButton(0)->text(),
              "Keybed");
    settings_model_data data;
    data.aftertouch_mode = midi_mappings::aftertouch_mode::off;
    // Chosen for the rounding: 0.996 scales to 99.6 and shows 100, and 0.005 scales to 0.5 and
    // shows 1, because halves round away from zero. Cutting off the fraction would give 99 and 0.
    data.aftertouch_configuration.curve = 0.996F;
    data.aftertouch_configuration.sensitivity = 0.25F;
    data.aftertouch_configuration.threshold = 0.005F;
    // The delay is shown as its number of milliseconds, not as a percentage.
    data.aftertouch_configuration.delay = std::chrono::milliseconds(200);
    data.velocity_curve = odr::pmx::settings::velocity_curve::soft3;
    keybed.setModelData(data);
    EXPECT_EQ(text(row, KeybedSettingsModel::Velocity), "Soft 3");
    EXPECT_EQ(text(row, KeybedSettingsModel::Aftertouch), "Off");
    EXPECT_EQ(text(row, KeybedSettingsModel::Curve), "100");
    EXPECT_EQ(text(row, KeybedSettingsModel::Sensitivity), "25");
    EXPECT_EQ(text(row, KeybedSettingsModel::Threshold), "1");
    EXPECT_EQ(text(row, KeybedSettingsModel::Delay), "200");
    // Aftertouch is off, so these slots are hidden, although the texts checked above are filled in
    // all the same.
    for (const int slot : {4, 5, 6, 7}) {
        EXPECT_FALSE(row.parameter(slot)->visible()) << slot;
    }
    data.aftertouch_mode = midi_mappings::aftertouch_mode::channel_pressure;
    keybed.setModelData(data);
    for (const int slot : {4, 5, 6, 7}) {
        EXPECT_TRUE(row.parameter(slot)->visible()) << slot;
    }

    // Watches the velocity slot while identical data is sent again; an unchanged curve must not be
    // announced.
    QSignalSpy velocity(row.parameter(0), &ErpParameter::valueStringChanged);
    keybed.setModelData(data);
    EXPECT_EQ(velocity.count(), 0);
    // For this value the slot has to turn empty instead of keeping Soft 3 from the previous data.
    data.velocity_curve = static_cast<odr::pmx::settings::velocity_curve>(7);
    keybed.setModelData(data);
    EXPECT_EQ(text(row, KeybedSettingsModel::Velocity), "");
}

TEST_F(SettingsTabs, HardwareColourSlotTakesThePaletteIndexAndName)
{
    HardwareSettingsModel hardware(device_info());
    const ErpRowModel& row = *hardware.parameters();
    settings_model_data data;
    struct Case {
        const char* symbol;
        int value;
        const char* name;
    };
    // Blue comes first so that the zeros after it prove a real change of the value. White, Red and
    // Grey all have the value 0 but keep their own names, so the text cannot be derived from the
    // value alone. An unknown symbol shows as Grey.
    for (const Case& c : {Case{"Blue", 10, "Blue"}, Case{"White", 0, "White"}, Case{"Red", 0, "Red"},
                          Case{"Grey", 0, "Grey"}, Case{"NoSuchColour", 0, "Grey"}}) {
        data.global_led_color = vq::symbol(c.symbol);
        hardware.setModelData(data);
        const auto* color = qobject_cast<DiscreteErpValueModel*>(row.parameter(HardwareSettingsModel::LedColor)->value());
        EXPECT_EQ(color->value(), c.value) << c.symbol;
        EXPECT_EQ(text(row, HardwareSettingsModel::LedColor), c.name) << c.symbol;
    }
    data.led_brightness = 0.5F;
    data.keyglow_enabled = false;
    hardware.setModelData(data);
    EXPECT_EQ(text(row, HardwareSettingsModel::LedBrightness), "50");
    EXPECT_EQ(text(row, HardwareSettingsModel::KeyGlow), "Off");
    EXPECT_EQ(ColorList::colorNameForIndex(16), "Fuchsia");
    EXPECT_EQ(ColorList::colorNameForIndex(3), "Light Orange");
    EXPECT_EQ(ColorList::colorNameForIndex(31), "White");
}

TEST_F(SettingsTabs, HardwareRebootDialogTextButtonsAndUsbHost)
{
    // Kept by the test as well as by the model, so that the USB host can be connected later.
    const auto info = device_info();
    HardwareSettingsModel hardware(info);
    auto* dialog = qobject_cast<Dialog*>(hardware.dialog());
    ButtonViewModel& row = *qobject_cast<PageButtonViewModel*>(hardware.buttonRowModel())->defaultState();
    EXPECT_EQ(row.dualButton(0)->text(), "Hardware");
    EXPECT_FALSE(row.dualButton(0)->leftEnabled());
    EXPECT_FALSE(row.button(HardwareSettingsModel::SendClock)->visible());
    // Without a USB host the output button is hidden, yet it is already the checked port.
    // Visibility and choice are separate states.
    EXPECT_FALSE(row.button(HardwareSettingsModel::MidiOutUsb)->visible());
    EXPECT_TRUE(row.button(HardwareSettingsModel::MidiOutUsb)->checked());
    EXPECT_TRUE(row.button(HardwareSettingsModel::Midi1)->checked());
    EXPECT_EQ(row.button(HardwareSettingsModel::Midi2)->buttonType(), 1);

    // Changed on the shared device information alone; the buttons must follow without a call on
    // the hardware model.
    info->setUSBHostConnected(true);
    EXPECT_TRUE(row.button(HardwareSettingsModel::MidiOutUsb)->visible());
    EXPECT_TRUE(row.button(HardwareSettingsModel::MidiOutDual)->visible());

    QSignalSpy texts(dialog, &Dialog::screenTextChanged);
    settings_model_data data;
    // The brightness has no part in the reboot text, so the dialog must not announce a new one.
    data.led_brightness = 0.3F;
    hardware.setModelData(data);
    EXPECT_EQ(texts.count(), 0);
    // Switching the MIDI version changes the text once. The new output port moves the check mark
    // from the USB button to the dual one.
    data.usb_midi_2_enabled = true;
    data.midi_output_port = odr::pmx::settings::midi_output_port::dual;
    hardware.setModelData(data);
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(dialog->title(), "Reboot the keyboard to apply the selected MIDI version (MIDI 2.0)");
    EXPECT_TRUE(dialog->description().startsWith("When using macOS"));
    EXPECT_TRUE(row.button(HardwareSettingsModel::Midi2)->checked());
    EXPECT_TRUE(row.button(HardwareSettingsModel::MidiOutDual)->checked());
    EXPECT_FALSE(row.button(HardwareSettingsModel::MidiOutUsb)->checked());

    // The first argument makes the button visible, the second checks it.
    hardware.setSendClock(true, true);
    EXPECT_TRUE(row.button(HardwareSettingsModel::SendClock)->visible());
    EXPECT_TRUE(row.button(HardwareSettingsModel::SendClock)->checked());

    hardware.setRebootDialog(1);
    EXPECT_TRUE(dialog->showing());
    // Closes the dialog on the screen's side while the view state still holds 1. Sending 1 again
    // must not reopen it: only a changed value counts, which matters because the settings page
    // passes this byte on with every view state.
    dialog->setShowing(false);
    hardware.setRebootDialog(1);
    EXPECT_FALSE(dialog->showing());
}

TEST_F(SettingsTabs, GeneralDialogsTextAndExperimentalSwitch)
{
    const auto info = device_info();
    GeneralSettingsModel general(info);
    auto& page = *qobject_cast<PageButtonViewModel*>(general.buttonRowModel());
    // Compares pointers: both states hold the same button objects, so a change to one of them
    // shows with and without shift.
    EXPECT_EQ(page.shiftState()->button(GeneralSettingsModel::Reset), page.defaultState()->button(GeneralSettingsModel::Reset));
    EXPECT_EQ(page.shiftState()->dualButton(0), page.defaultState()->dualButton(0));
    EXPECT_EQ(page.shiftState()->button(GeneralSettingsModel::Experimental)->text(), "Experimental");
    EXPECT_EQ(general.currentHardwareParam()->valueString(), "K61 MK3");

    QSignalSpy dialogChanged(&general, &AbstractPageViewModel::dialogChanged);
    // With neither dialog requested, the factory reset is the one offered.
    EXPECT_EQ(general.dialog(), general.factoryResetDialog());
    // The factory reset is the first argument, the experimental features the second. With both set
    // the second one wins, and each of the two changes sends its own signal.
    general.setDialogs(1, 1);
    EXPECT_EQ(general.dialog(), general.experimentalFeaturesDialog());
    EXPECT_EQ(dialogChanged.count(), 2);
    // Dropping the experimental dialog uncovers the factory reset, which was still requested.
    general.setDialogs(1, 0);
    EXPECT_EQ(general.dialog(), general.factoryResetDialog());
    EXPECT_TRUE(general.factoryResetDialog()->showing());

    // The agent version is empty because it is not among the constructor's arguments and only
    // arrives later through setAgentVersion().
    EXPECT_TRUE(general.deviceGeneralInfo().startsWith("Serial Number: SN-0042\nAgent Version: \nOS Version: lumeros 5\n"
                                                       "Renderer Version: 2.1.0\nUSB Host Connected: No\n\n"));
    QSignalSpy info_changed(&general, &GeneralSettingsModel::deviceGeneralInfoChanged);
    // Two changes of the shared information, hence two signals.
    info->setUSBHostConnected(true);
    info->setAgentVersion("3.0");
    EXPECT_EQ(info_changed.count(), 2);
    EXPECT_TRUE(general.deviceGeneralInfo().contains("Agent Version: 3.0\n"));
    EXPECT_TRUE(general.deviceGeneralInfo().contains("USB Host Connected: Yes"));

    SingleScreenButton* experimental = page.shiftState()->button(GeneralSettingsModel::Experimental);
    QSignalSpy checked(experimental, &SingleScreenButton::checkedChanged);
    general.setExperimentalFeatures(true);
    // The repeated value must leave the button alone, so the count stays at one.
    general.setExperimentalFeatures(true);
    EXPECT_EQ(checked.count(), 1);
}

TEST_F(SettingsTabs, ContributorsNeverShowTheSameOrderTwiceAndFewNamesEnd)
{
    GeneralSettingsModel general(device_info());
    DeviceInfoErpValueModel& value = *general.deviceInfoValue();
    // With fewer than two names there is no other order, and the loop below could not hold.
    ASSERT_GE(value.contributors().size(), 2);
    // Repeated because a shuffle may return the old order by chance; with two names that would
    // happen about half the time, so a single round could pass by luck.
    for (int i = 0; i < 50; ++i) {
        const QStringList before = value.contributors();
        general.refreshDeviceInfo();
        EXPECT_NE(value.contributors(), before);
    }
    // None of these lists has a second order, so a shuffle that waits for a different one would
    // never end. The call has to return and still send its signal once.
    for (const QStringList& few : {QStringList{}, QStringList{"Solo"}, QStringList{"Same", "Same"}}) {
        DeviceInfoErpValueModel small(device_info(), few);
        QSignalSpy changed(&small, &BaseErpValueModel::valueStringChanged);
        small.shuffleContributors();
        EXPECT_EQ(changed.count(), 1);
    }
    // Two different names leave just one other order, which makes the result of a random shuffle
    // certain.
    DeviceInfoErpValueModel two(device_info(), {"A", "B"});
    two.shuffleContributors();
    EXPECT_EQ(two.contributors(), QStringList({"B", "A"}));
}

TEST_F(SettingsTabs, UsageDataToggleAndAccessTemplateRow)
{
    UsageDataModel usage;
    ErpParameter* tracking = usage.dataTrackingParam();
    EXPECT_EQ(tracking->name(), "Allow Usage Data Tracking?");
    // The toggle starts as off and shows the tab's own words instead of On and Off.
    EXPECT_EQ(tracking->valueString(), "No");
    usage.setTrackingEnabled(true);
    EXPECT_EQ(tracking->valueString(), "Yes");
    EXPECT_EQ(qobject_cast<PageButtonViewModel*>(usage.buttonRowModel())->defaultState()->dualButton(0)->text(),
              "Usage Data");

    AccessMidiTemplateModel access;
    auto* page = qobject_cast<PageButtonViewModel*>(access.buttonRowModel());
    ASSERT_NE(page, nullptr);
    DualScreenButton* tab = page->defaultState()->dualButton(0);
    EXPECT_EQ(tab->text(), "Access MIDI Template");
    EXPECT_TRUE(tab->visible());
    EXPECT_TRUE(tab->leftEnabled());
    EXPECT_TRUE(tab->rightEnabled());
    // This tab has no shift buttons, no encoder row, no dialog and no screen of its own, and each
    // getter has to say so with null.
    EXPECT_EQ(page->shiftState(), nullptr);
    EXPECT_EQ(access.erpRowModel(), nullptr);
    EXPECT_EQ(access.dialog(), nullptr);
    EXPECT_EQ(access.screenModel(), nullptr);
}

}  // namespace
}  // namespace vq::odr::renderer
