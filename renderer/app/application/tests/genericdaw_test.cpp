#include "app/testing/midi_stream.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "base/midi/sysex7_conversion.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "dawcontrol/generic_daw/daw_values.hpp"
#include "qml/screen/pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// The renderer as the stand-in runs it with a DAW on the computer that
// speaks the generic DAW protocol on the DAW group: the DAW's hello is
// answered, the DAW control client takes the focus and the mixer page shows
// the DAW's tracks, Play on the keyboard reaches the DAW and the DAW's tempo
// becomes the keyboard's.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using testing::midi_stream;

constexpr std::uint8_t daw_group = 1;
constexpr unsigned play_button = 10;

class GenericDaw : public testing::standin_application_test {
protected:
    void from_daw(const std::vector<midi::universal_packet>& packets)
    {
        ASSERT_TRUE(simulated->coprocessor().send_midi(midi_stream(packets)));
    }
    void control_change(std::uint8_t controller, std::uint8_t value)
    {
        from_daw({{{0x21BF0000u | std::uint32_t{controller} << 8 | value, 0, 0, 0}}});
    }
    void message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::vector<std::uint8_t>& payload)
    {
        std::vector<midi::universal_packet> packets;
        vq::midi_support::for_each_sysex7_packet(daw_group, generic_daw::make_daw_sysex(id, value, index, payload),
                                     [&](const midi::universal_packet& packet) { packets.push_back(packet); });
        from_daw(packets);
    }
    void message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::string& text)
    {
        message(id, value, index, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Whether the device sent the DAW a control change on channel 16.
    bool sent_to_daw(std::uint8_t command, std::uint8_t value)
    {
        const midi::universal_packet expected{{0x21BF0000u | std::uint32_t{command} << 8 | value, 0, 0, 0}};
        return testing::process_events_until([&] {
            const auto packets = simulated->coprocessor().midi_packets();
            return std::find(packets.begin(), packets.end(), expected) != packets.end();
        });
    }
    MixerModel& mixer() { return *application->displayRenderer().deviceDisplayModel().mixerModel(); }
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
    EXPECT_TRUE(testing::process_events_until(
        [&] { return application->fluxplayEngineModel().data().midi_configuration.tempo == 100.0F; }));

    // The DAW's goodbye hands the focus to the standalone MIDI page.
    control_change(2, 0);
    EXPECT_TRUE(testing::process_events_until([&] { return page() != Pages::Mixer; }));
}

}  // namespace
}  // namespace vq::odr::renderer
