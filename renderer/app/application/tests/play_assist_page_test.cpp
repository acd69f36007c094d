#include "app/application/renderer_application.hpp"

#include "app/standin/simulated_board.hpp"
#include "app/testing/input_reports.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/files/application_data_paths.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

// The renderer as the stand-in runs it: the Play Assist button of the
// coprocessor simulator opens the play-assist page, and its screen buttons
// and encoders choose and switch on a scale of the keyboard's own engines,
// which then maps the keybed's notes onto it.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using testing::held_buttons_report;
using testing::midi_stream;
using namespace std::chrono_literals;

constexpr unsigned play_assist_button = 5;
// Screen button 1 is button 20.
constexpr unsigned display_button_1 = 20;
constexpr int fluxplay_page = 10;

class PlayAssistPage : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        // A board that has met an agent: no welcome page.
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        simulated = std::make_unique<standin::simulated_board>();
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }

    void press(unsigned button)
    {
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(held_buttons_report({button})));
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(held_buttons_report({})));
    }
    // Report 0x02: the touches of encoders 1 to 8, then their positions,
    // 1000 a turn, 16 bits each.
    void encoders(const std::array<std::uint16_t, 8>& positions)
    {
        std::vector<std::uint8_t> report{0x02, 0};
        for (const std::uint16_t position : positions) {
            report.push_back(static_cast<std::uint8_t>(position));
            report.push_back(static_cast<std::uint8_t>(position >> 8));
        }
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    }
    int page() { return application->displayRenderer().deviceDisplayModel().activePage(); }
    const models::scale_model_data& scale() { return application->fluxplayEngineModel().data().scale_model; }
    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

TEST_F(PlayAssistPage, TheScreenButtonsAndEncodersSwitchOnAScaleThatMapsTheKeybedsNotes)
{
    press(play_assist_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == fluxplay_page; }));

    // Screen button 1 shows the scale view, then switches the scale on.
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->fluxplayEngineModel().data().fluxplay_focus == models::fluxplay_focus_kind::scale;
    }));
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] { return scale().enabled; }));

    // Where the encoders stand (the simulator's reports start them at 0);
    // then encoder 1 turns the root two steps up to D and encoder 3 one
    // scale on to major.
    encoders({});
    encoders({200, 0, 100, 0, 0, 0, 0, 0});
    ASSERT_TRUE(testing::process_events_until([&] {
        return scale().root_note == models::root_note::d && scale().scale == scale_selection{main_scale{1}};
    }));
    EXPECT_EQ(scale().mapping_mode, models::mapping_mode::mapped);
    EXPECT_EQ(page(), fluxplay_page);

    // F4 (65), outside D major, played twice: on group 1 the engines take
    // nothing while they are on, so it is dropped; on the keybed's group 5,
    // which they play, it comes back mapped up to F#4 (66) on their
    // destination group 1. The packets are handled in order, so the dropped
    // one would have come back first.
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x20904164, 0, 0, 0}}, {{0x24904164, 0, 0, 0}}})));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(1, 10s));
    EXPECT_THAT(coprocessor.midi_packets(), ElementsAre(midi::universal_packet{{0x20904264, 0, 0, 0}}));

    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x24804100, 0, 0, 0}}})));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(2, 10s));
    EXPECT_EQ(coprocessor.midi_packets().back(), (midi::universal_packet{{0x20804200, 0, 0, 0}}));
}

}  // namespace
}  // namespace vq::odr::renderer
