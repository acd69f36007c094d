/*
 * Calls selected default handlers and compares the complete captured output, level included, with
 * the expected text. The table pairs each call with one line; the loop runs them all on one
 * handler with a fresh capture each time, so a handler that logs twice or not at all fails too.
 */
#include "protocol/device/tracing_device_command_handler.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The log lines of the command interface's defaults where they format more
// than a name.
namespace vq::odr::protocol::pmx {
namespace {

const client_odr_client_name synth{vq::symbol("Synth")};

// The defaults are only ever used as a base.
class tracing final : public tracing_device_command_handler {};

TEST(TracingDefaults, FormatTheirArgumentsAsTheLogReaderExpects)
{
    struct example {
        const char* what;
        // Takes the base class, so that generic lambdas for different commands fit one type.
        std::function<void(tracing_device_command_handler&)> call;
        std::string logged;
    };
    // 0.1F must print as 0.1; widened to double before formatting, it would print as
    // 0.10000000149011612. 1.0F prints as 1, with no decimal point.
    const std::vector<models::track_meter> meters{{0.5F, 0.25F}, {1.0F, 0.1F}};
    // A missing selection is expected as -1 and an empty meter list as [], so neither leaves a gap
    // in its line.
    const example examples[] = {
        {"a corrupted stream", [](auto& h) { h.stream_corrupted(); }, "critical: msgpack stream corrupted"},
        {"no sound selected", [](auto& h) { h.browser_set_sound_selection(synth, std::nullopt); },
         "info: Synth -1: browser_set_sound_selection"},
        {"a selected sound", [](auto& h) { h.browser_set_sound_selection(synth, 3); },
         "info: Synth 3: browser_set_sound_selection"},
        {"no meters", [](auto& h) { h.mixer_model_meters(synth, {}); }, "info: Synth: mixer_model_meters []"},
        {"two meters", [&meters](auto& h) { h.mixer_model_meters(synth, meters); },
         "info: Synth: mixer_model_meters [[0.5, 0.25], [1, 0.1]]"},
        {"accessibility", [](auto& h) { h.accessibility_set_status(accessibility_status{true}); },
         "info: accessibility_set_status (connected: true)"},
        {"a track property",
         [](auto& h) { h.mixer_model_update_track_property(synth, 2, models::track_info_property::volume, 1.0F); },
         "info: Synth: mixer_model_update_track_property 2 volume"},
        {"a system command", [](auto& h) { h.system_command(system::system_command::reboot_for_dfu); },
         "info: system_command: reboot_for_dfu"},
    };
    tracing handler;
    for (const example& e : examples) {
        SCOPED_TRACE(e.what);
        const vq::testing::log_capture log;
        e.call(handler);
        EXPECT_EQ(log.lines(), std::vector<std::string>{e.logged});
    }
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
