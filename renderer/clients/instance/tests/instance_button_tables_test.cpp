/*
 * Runs button and encoder events through the instance's conversion and compares the resulting
 * action as text. The fixture keeps one client state, and each table row rewrites its host part
 * and page before converting, so rows do not depend on each other. Whether a control acts depends
 * on the sections the host has sent, on the availability flags inside them, and on focus, Shift
 * and the page. A second test converts two tempo taps through one context to check how the clock
 * is used.
 */
#include "clients/instance/instance_button_tables.hpp"

#include "clients/instance/testing/describe_instance_action.hpp"
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using odr::pmx::instance::instance_page;
using testing::describe;
namespace ca = client_actions;

// Flags left out of a row are false. The undo, redo and quantize flags reach the host state only
// when `edit_sections` is set.
struct host_setup {
    bool transport = false;
    bool undo = false;
    bool redo = false;
    bool quantize = false;
    bool quantize_half = false;
    bool edit_sections = false;
    bool fluxplay = false;
};

// The last three fields default to a focused instance without Shift on the parameter page, so a
// row names them only when it departs from that.
struct conversion_case {
    const char* what;
    client_action event;
    host_setup host;
    std::string expected;
    bool focused = true;
    bool shift = false;
    instance_page page = instance_page::parameter;
};

class ButtonTables : public ::testing::Test {
protected:
    std::string convert(const conversion_case& test)
    {
        auto& host = state->host_owned_state();
        // The state outlives a single row. Clearing it removes the sections an earlier row
        // emplaced, which would otherwise keep its buttons working.
        host = {};
        if (test.host.transport) {
            host.transport_section_state.emplace();
        }
        // Without this section both states stay unset whatever the row's flags say. That lets a
        // row tell "section missing" from "section there but undo not available".
        if (test.host.edit_sections) {
            host.undo_state = odr::pmx::instance::undo_state{test.host.undo, test.host.redo};
            host.quantize_state = odr::pmx::instance::quantize_state{test.host.quantize, test.host.quantize_half};
        }
        host.fluxplay_enabled = test.host.fluxplay;
        state->device_owned_state().page = test.page;
        // The page goes into the shared state, on which the filter was built, and into the context
        // as well, so both name the same one.
        return describe(convert_instance_event(
            test.event, {host, test.page, test.focused, test.shift, filter, parameters, [] { return tapped; }}));
    }

    // Being static, it can be read by the clock function in convert() without a capture. The tap
    // action is expected to carry this count of nanoseconds.
    static inline const std::chrono::steady_clock::time_point tapped{std::chrono::nanoseconds(123456789)};
    std::shared_ptr<odr::pmx::instance::instance_client_state> state =
        std::make_shared<odr::pmx::instance::instance_client_state>();
    // Built from `state`, so it must be declared after it.
    pmx_mk3::instance_client_action_filter filter{state};
    parameter_page_handler parameters{std::make_shared<models::device_parameter_page_model>(),
                                      std::make_shared<models::plugin_chain_model>()};
};

TEST_F(ButtonTables, EachControlGivesTheActionOfItsRow)
{
    const host_setup transport{.transport = true};
    const host_setup editable{.undo = true, .redo = true, .quantize = true, .edit_sections = true};
    // Transport buttons without an action come out as a released play button, while the tempo tap
    // and the edit buttons give "none". With Shift, quantize looks at the half flag alone:
    // `editable` allows quantize but not half, so the shifted press gives "none". A page button
    // does nothing on the page it leads to. The joycoder's 3 becomes a volume change of 1.5, half
    // its value.
    const std::vector<conversion_case> cases{
        {"stop pressed", ca::button_stop{true}, transport, R"({"daw_stop":null})"},
        {"stop released does nothing", ca::button_stop{false}, transport, R"(button_play<pressed: "false">)"},
        {"stop without the transport section", ca::button_stop{true}, {}, R"(button_play<pressed: "false">)"},
        {"play", ca::button_play{true}, transport, R"({"daw_play":null})"},
        {"restart", ca::button_restart{true}, transport, R"({"daw_restart":null})"},
        {"record", ca::button_rec{true}, transport, R"({"daw_record":null})"},
        {"metronome", ca::button_metro{true}, transport, R"({"daw_metro":null})"},
        {"loop", ca::button_loop{true}, transport, R"({"daw_loop":null})"},
        {"count-in", ca::button_count_in{true}, transport, R"({"daw_count_in":null})"},
        {"automation has no entry", ca::button_automation{true}, transport, R"(button_play<pressed: "false">)"},
        {"a tap carries its time", ca::button_tempo{true}, transport, R"({"daw_tap_tempo":123456789})"},
        {"tap released", ca::button_tempo{false}, transport, "none"},
        {"tap without the transport section", ca::button_tempo{true}, {}, "none"},
        {"undo", ca::button_undo{true}, editable, R"({"daw_undo":null})"},
        {"undo released", ca::button_undo{false}, editable, "none"},
        {"undo not available", ca::button_undo{true}, {.redo = true, .edit_sections = true}, "none"},
        {"undo without the edit section", ca::button_undo{true}, {.undo = true}, "none"},
        {"redo", ca::button_redo{true}, editable, R"({"daw_redo":null})"},
        {"quantize", ca::button_quantize{true}, editable, R"({"daw_quantize":null})"},
        {"quantize half needs its own availability", ca::button_quantize{true}, editable, "none", true, true},
        {"quantize half", ca::button_quantize{true}, {.quantize_half = true, .edit_sections = true},
         R"({"daw_quantize_half":null})", true, true},
        {"previous preset", ca::button_preset_previous{true}, {}, R"({"browser_load_previous_sound":-1})"},
        {"next preset", ca::button_preset_next{true}, {}, R"({"browser_load_next_sound":-1})"},
        {"next preset unfocused", ca::button_preset_next{true}, {}, "none", false},
        {"a device property", ca::unsigned_device_property_event{vq::symbol("root_key"), 3}, {}, "none"},
        {"browser button", ca::button_browser{true}, {}, "own 96"},
        {"browser button on the browser page", ca::button_browser{true}, {}, "none", true, false,
         instance_page::browser},
        {"plug-in button on the browser page", ca::button_plugin{true}, {}, "own 98", true, false,
         instance_page::browser},
        {"plug-in button on the parameter page", ca::button_plugin{true}, {}, "none"},
        {"play-assist button", ca::button_play_assist{true}, {.fluxplay = true}, "own 99"},
        {"play-assist button without Fluxplay", ca::button_play_assist{true}, {}, "none"},
        {"mode buttons unfocused", ca::button_browser{true}, {}, "none", false},
        {"mixer page passes events on", ca::erp_event{1, 0.5F}, {}, "erp_event<index: part_1: value: 0.5>", true, false,
         instance_page::mixer},
        {"browser page unfocused", ca::erp_event{1, 0.5F}, {}, "none", false, false, instance_page::browser},
        {"parameter page unfocused", ca::joycoder_encoder_event{3}, {}, "none", false},
        {"the joycoder turns the master volume", ca::joycoder_encoder_event{3}, {}, R"({"master_volume_change":1.5})"},
    };
    for (const auto& test : cases) {
        // A failed expectation does not end the loop, so the row's text is needed to tell which
        // case went wrong.
        EXPECT_EQ(convert(test), test.expected) << test.what;
    }
}

// Each press reads the clock anew.
TEST_F(ButtonTables, TwoTapsCarryTheirOwnTimes)
{
    auto& host = state->host_owned_state();
    host.transport_section_state.emplace();
    // The second time is 500,000,000 ns later, hence 123456789 and then 623456789.
    std::vector<std::chrono::steady_clock::time_point> times{tapped, tapped + std::chrono::milliseconds(500)};
    std::size_t next = 0;
    // One context serves both presses, so a time read when it was built would show up twice. The
    // clock function advances `next` at each call and has two entries, so a press may read it only
    // once.
    const instance_event_context context{host,       instance_page::parameter, true, false, filter, parameters,
                                         [&] { return times[next++]; }};
    EXPECT_EQ(describe(convert_instance_event(ca::button_tempo{true}, context)), R"({"daw_tap_tempo":123456789})");
    EXPECT_EQ(describe(convert_instance_event(ca::button_tempo{true}, context)), R"({"daw_tap_tempo":623456789})");
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
