#include "app/testing/midi_peer.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "dawcontrol/generic_daw/daw_values.hpp"
#include "device/data_tracking/event_persister.hpp"
#include "qml/screen/pages.hpp"
#include "vqcore/board_root.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The renderer as the stand-in runs it with a DAW on the computer that
// speaks the generic DAW protocol on the DAW group: the DAW's hello is
// answered, the DAW control client takes the focus and the mixer page shows
// the DAW's tracks, Play on the keyboard reaches the DAW and the DAW's tempo
// becomes the keyboard's. Without an agent the usage data waits in files.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t daw_group = 1;
constexpr unsigned play_button = 10;

class GenericDaw : public testing::standin_application_test {
protected:
    void control_change(std::uint8_t controller, std::uint8_t value)
    {
        ASSERT_TRUE(daw().control_change(controller, value));
    }
    void message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::vector<std::uint8_t>& payload)
    {
        ASSERT_TRUE(daw().send(generic_daw::make_daw_sysex(id, value, index, payload)));
    }
    void message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::string& text)
    {
        message(id, value, index, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Whether the device sent the DAW a control change on channel 16.
    bool sent_to_daw(std::uint8_t command, std::uint8_t value) { return daw().receives({0xBF, command, value}); }
    MixerModel& mixer() { return *application->displayRenderer().deviceDisplayModel().mixerModel(); }

    // The DAW on the computer.
    testing::midi_peer daw() { return testing::midi_peer(*simulated, daw_group); }
};

TEST_F(GenericDaw, ADawsHelloTakesTheFocusShowsItsTracksAndTheKeyboardPlaysIt)
{
    control_change(1, 4);
    ASSERT_TRUE(sent_to_daw(1, 4));

    message(0x48, 0, 0, "Drums");
    message(0x48, 0, 1, "Bass");
    message(0x40, 3, 0, std::vector<std::uint8_t>{});
    // A DAW named so is followed at once.
    message(7, 5, 0, "Bitwig");
    ASSERT_TRUE(testing::process_events_until([&] {
        return page() == Pages::Mixer && mixer().channel(1) && mixer().channel(1)->name() == "Bass";
    }));
    EXPECT_EQ(mixer().channel(0)->name(), "Drums");

    press(play_button);
    EXPECT_TRUE(sent_to_daw(16, 1));

    const auto tempo = generic_daw::tempo_payload(100.0F);
    message(25, 0, 0, std::vector<std::uint8_t>(tempo.begin(), tempo.end()));
    EXPECT_TRUE(testing::process_events_until([&] {
        return testing::on_event_thread(
                   *application, [&] { return application->fluxplayEngineModel().data().midi_configuration.tempo; }) ==
               100.0F;
    }));

    // The DAW's goodbye hands the focus to the standalone MIDI page.
    control_change(2, 0);
    EXPECT_TRUE(testing::process_events_until([&] { return page() != Pages::Mixer; }));
    // Everything the DAW got reads whole as MIDI 1.0.
    for (const auto& message : daw().received()) {
        EXPECT_TRUE(testing::midi_peer::well_formed(message)) << ::testing::PrintToString(message);
    }
}

// The DAW control client records its own focus change: the mixer page's
// focus with the DAW's name and version, kept for the agent.
TEST_F(GenericDaw, TheFocusTakenByTheDawIsRecordedWithTheDawsNameAndVersion)
{
    control_change(1, 4);
    message(7, 5, 0, "Bitwig");
    const auto recorded = [] {
        for (const auto& file : detail::event_persister::list_tmp_files(os::board_path("/vq/datatracking/"))) {
            for (const auto& event : detail::event_persister::read_events_from_file(file.path)) {
                if (event.name == "Focus Changed" && event.value == protocol::property_value{std::string("genericdaw")}) {
                    return std::optional(event);
                }
            }
        }
        return std::optional<protocol::data_tracking_event>();
    };
    ASSERT_TRUE(testing::process_events_until([&] { return recorded().has_value(); }));
    const auto event = *recorded();
    EXPECT_EQ(event.extra_values.at("Subpage"), protocol::property_value{std::string("volume")});
    EXPECT_EQ(event.extra_values.at("Previous Page"), protocol::property_value{std::string("standalone_midi")});
    EXPECT_EQ(event.extra_values.at("DAW Name"), protocol::property_value{std::string("Bitwig")});
    EXPECT_EQ(event.extra_values.at("DAW Major Version"), protocol::property_value{std::int64_t{5}});
}

}  // namespace
}  // namespace vq::odr::renderer
