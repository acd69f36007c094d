#include "device/pmx_mk3/device_event_format.hpp"
#include "device/pmx_mk3/tests/device_fixture.hpp"

#include "kestrel2/usb/hid_report.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3::testing {
namespace {

using VQ::Kestrel2::DeviceEvent;
namespace actions = client_actions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

DeviceEvent button(std::uint32_t id, bool pressed = true)
{
    return DeviceEvent::button(id, pressed);
}

struct conversion {
    DeviceEvent event;
    bool shift;
    std::optional<client_action> expected;
};

// Every button of the table in both layers.
std::vector<conversion> button_rows()
{
    struct layered {
        std::uint32_t id;
        client_action plain;
        client_action shifted;
    };
    const std::vector<layered> table{
        {0, actions::button_page_right{true}, actions::button_page_right{true}},
        {1, actions::button_page_left{true}, actions::button_page_left{true}},
        {2, actions::button_preset_previous{true}, actions::button_preset_previous{true}},
        {3, actions::button_preset_next{true}, actions::button_preset_next{true}},
        {4, actions::button_quantize{true}, actions::button_quantize{true}},
        {5, actions::button_play_assist{true}, actions::button_play_assist{true}},
        {6, actions::button_midi{true}, actions::button_settings{true}},
        {8, actions::button_stop{true}, actions::button_stop{true}},
        {9, actions::button_rec{true}, actions::button_count_in{true}},
        {10, actions::button_play{true}, actions::button_restart{true}},
        {11, actions::button_loop{true}, actions::button_loop{true}},
        {12, actions::button_shift{true}, actions::button_shift{true}},
        {13, actions::button_undo{true}, actions::button_redo{true}},
        {14, actions::button_automation{true}, actions::button_automation{true}},
        {15, actions::button_metro{true}, actions::button_tempo{true}},
        {16, actions::display_button{true, 5}, actions::display_button{true, 5}},
        {17, actions::display_button{true, 6}, actions::display_button{true, 6}},
        {18, actions::display_button{true, 7}, actions::display_button{true, 7}},
        {19, actions::display_button{true, 8}, actions::display_button{true, 8}},
        {20, actions::display_button{true, 1}, actions::display_button{true, 1}},
        {21, actions::display_button{true, 2}, actions::display_button{true, 2}},
        {22, actions::display_button{true, 3}, actions::display_button{true, 3}},
        {23, actions::display_button{true, 4}, actions::display_button{true, 4}},
        {24, actions::joycoder_left_event{true}, actions::joycoder_left_event{true}},
        {26, actions::joycoder_up_event{true}, actions::joycoder_up_event{true}},
        {28, actions::joycoder_down_event{true}, actions::joycoder_down_event{true}},
        {29, actions::joycoder_push_event{true}, actions::joycoder_push_event{true}},
        {30, actions::joycoder_touch_event{true}, actions::joycoder_touch_event{true}},
        {31, actions::joycoder_right_event{true}, actions::joycoder_right_event{true}},
        {32, actions::button_browser{true}, actions::button_midi_templates{true}},
        {33, actions::button_plugin{true}, actions::button_plugin{true}},
        {34, actions::button_daw{true}, actions::button_accessibility_mode{true}},
        {64, actions::button_fixed_velocity{true}, actions::button_fixed_velocity{true}},
        {65, actions::button_transpose_octave_down{true}, actions::button_transpose_semitone_down{true}},
        {66, actions::button_transpose_octave_up{true}, actions::button_transpose_semitone_up{true}},
    };
    std::vector<conversion> rows;
    for (const auto& [id, plain, shifted] : table) {
        rows.push_back({button(id), false, plain});
        rows.push_back({button(id), true, shifted});
    }
    for (std::uint32_t encoder = 1; encoder <= 8; ++encoder) {
        const auto touched = actions::erp_touch_event{static_cast<std::uint8_t>(encoder), true};
        rows.push_back({button(39 + encoder), false, touched});
    }
    for (const std::uint32_t id : {7U, 25U, 27U, 35U, 39U, 48U, 63U, 67U, 71U, 0xFFFFFFFFU}) {
        rows.push_back({button(id), false, std::nullopt});
        rows.push_back({button(id), true, std::nullopt});
    }
    rows.push_back({button(10, false), false, actions::button_play{false}});
    rows.push_back({button(23, false), true, actions::display_button{false, 4}});
    rows.push_back({button(47, false), false, actions::erp_touch_event{8, false}});
    return rows;
}

std::vector<conversion> other_rows()
{
    const auto& names = modal_event_converter::properties();
    return {
        {DeviceEvent::steps(DeviceEvent::Encoder, 0, -3), false, actions::joycoder_encoder_event{-3}},
        {DeviceEvent::steps(DeviceEvent::Encoder, 0, 2), true, actions::joycoder_encoder_event{2}},
        {DeviceEvent::steps(DeviceEvent::Encoder, 1, 2), false, std::nullopt},
        {DeviceEvent::scalar(DeviceEvent::ERP, 0, 0.25F), false, actions::erp_event{1, 0.25F}},
        {DeviceEvent::scalar(DeviceEvent::ERP, 7, -0.5F), true, actions::erp_event{8, -0.5F}},
        {DeviceEvent::scalar(DeviceEvent::ERP, 8, 0.5F), false, std::nullopt},
        {property(0x50646C53, 1), false, actions::unsigned_device_property_event{names.pedal_sustain_connected, 1}},
        {property(0x50646C45, 0), false,
         actions::unsigned_device_property_event{names.pedal_expression_connected, 0}},
        {property(0x50646C31, 1), true, actions::unsigned_device_property_event{names.pedal_assign1_connected, 1}},
        {property(0x50646C32, 1), false, actions::unsigned_device_property_event{names.pedal_assign2_connected, 1}},
        {property(0x524B6579, 5), false, actions::unsigned_device_property_event{names.root_key, 5}},
        {property(0x50646C58, 1), false, std::nullopt},  // 'PdlX'
        {DeviceEvent::transaction(DeviceEvent::TransactionBegin, 1, 2), false, std::nullopt},
        {DeviceEvent::scalar(DeviceEvent::Poti, 0, 0.5F), false, std::nullopt},
        {DeviceEvent::scalar(DeviceEvent::Pedal, 1, 0.5F), false, std::nullopt},
        {DeviceEvent::scalar(DeviceEvent::FloatProperty, 0x524B6579, 5.0F), false, std::nullopt},
        {DeviceEvent(), false, std::nullopt},
        {DeviceEvent(static_cast<DeviceEvent::Type>(99), 0), false, std::nullopt},
    };
}

class Conversion : public DeviceFixture {
protected:
    void hold_shift(bool held)
    {
        device->handleDeviceEvent(button(12, held));
        client->actions.clear();
    }
};

TEST_F(Conversion, EveryEventConvertsByItsKindIdValueAndTheShiftOfItsMoment)
{
    auto rows = button_rows();
    const auto others = other_rows();
    rows.insert(rows.end(), others.begin(), others.end());
    for (const auto& [event, shift, expected] : rows) {
        const std::string printed = fmt::format("{}", event);
        SCOPED_TRACE(printed + (shift ? " with Shift" : ""));
        hold_shift(shift);
        captured.clear();

        device->handleDeviceEvent(event);
        if (expected) {
            EXPECT_THAT(received(), ElementsAre(*expected));
            EXPECT_FALSE(captured.contains("error"));
        } else {
            EXPECT_THAT(received(), IsEmpty());
            EXPECT_TRUE(
                captured.contains("error: PMX_MK3::handleDeviceEvent: cannot convert DeviceEvent (" + printed + ")"));
        }
        client->actions.clear();
        hold_shift(false);
    }
}

TEST_F(Conversion, ThePartConvertersReportIdsOutsideTheirRange)
{
    const modal_event_converter converter(std::make_shared<button_states>());
    EXPECT_FALSE(converter.convert_display_button_event(button(24)));
    EXPECT_FALSE(converter.convert_touch_event(button(48)));
    EXPECT_FALSE(converter.convert_erp_event(DeviceEvent::scalar(DeviceEvent::ERP, 8, 1.0F)));
    EXPECT_THAT(captured.lines(),
                ElementsAre("error: pmx_mk3::modal_event_converter::convert_display_button_event: conversion failure "
                            "(should not happen)",
                            "error: pmx_mk3::modal_event_converter::convert_touch_event: conversion failure (should "
                            "not happen)",
                            "error: pmx_mk3::modal_event_converter::convert_erp_event: conversion failure (should not "
                            "happen)"));

    // The ERP events reach their part converter directly.
    captured.clear();
    device->handleDeviceEvent(DeviceEvent::scalar(DeviceEvent::ERP, 8, 1.0F));
    EXPECT_THAT(captured.lines(),
                ElementsAre("error: pmx_mk3::modal_event_converter::convert_erp_event: conversion failure (should not "
                            "happen)",
                            "error: PMX_MK3::handleDeviceEvent: cannot convert DeviceEvent (ERP: ID 8, Value 1)"));
}

TEST(DeviceEventFormat, EveryKindPrintsItsOwnForm)
{
    const auto printed = [](const DeviceEvent& event) { return fmt::format("{}", event); };
    VQ::Kestrel2::HIDReport report(std::vector<std::uint8_t>{0x01, 0xAB, 0x02});
    DeviceEvent hid(DeviceEvent::HIDReport, 1);
    hid.value.report = &report;
    EXPECT_EQ(printed(hid), "HIDReport: ID 1, Report \n0000: 01 ab 02");
    EXPECT_EQ(printed(DeviceEvent::transaction(DeviceEvent::TransactionBegin, 2, 7)),
              "TransactionBegin: ID 2, Transaction 7");
    EXPECT_EQ(printed(DeviceEvent::transaction(DeviceEvent::TransactionEnd, 2, 7)),
              "TransactionEnd: ID 2, Transaction 7");
    EXPECT_EQ(printed(button(10)), "Button: ID 10, Value pressed");
    EXPECT_EQ(printed(button(10, false)), "Button: ID 10, Value released");
    EXPECT_EQ(printed(DeviceEvent::steps(DeviceEvent::Encoder, 0, -3)), "Encoder: ID 0, Value -3");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::ERP, 8, 0.5F)), "ERP: ID 8, Value 0.5");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::Poti, 1, 0.25F)), "Poti: ID 1, Value 0.25");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::Fader, 1, 0.25F)), "Fader: ID 1, Value 0.25");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::Pedal, 3, 1.0F)), "Pedal: ID 3, Value 1");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::PadSwitchOn, 4, 0.5F)), "PadSwitchOn: ID 4, Value 0.5");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::PadHitOn, 4, 0.5F)), "PadHitOn: ID 4, Value 0.5");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::PadSwitchOff, 4, 0.0F)), "PadSwitchOff: ID 4");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::PadHitOff, 4, 0.0F)), "PadHitOff: ID 4");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::PadPressure, 4, 0.5F)), "PadPressure: ID 4, Value 0.5");
    EXPECT_EQ(printed(DeviceEvent::steps(DeviceEvent::Jogwheel, 0, 5)), "Jogwheel: ID 0, Value 5");
    DeviceEvent strip(DeviceEvent::Touchstrip, 0);
    strip.value.touch = {100, 200};
    EXPECT_EQ(printed(strip), "Touchstrip: ID 0, First 100, Second 200");
    EXPECT_EQ(printed(property(0x524B6579, 300)), "UIntProperty: ID 1380672889, Value 300");
    EXPECT_EQ(printed(DeviceEvent::scalar(DeviceEvent::FloatProperty, 9, 1.5F)), "FloatProperty: ID 9, Value 1.5");
    EXPECT_EQ(printed(DeviceEvent()), "InvalidType");
    EXPECT_EQ(printed(DeviceEvent(static_cast<DeviceEvent::Type>(19), 0)), "Invalid DeviceEvent");
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3::testing
