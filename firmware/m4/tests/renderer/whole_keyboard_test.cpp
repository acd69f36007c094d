// The renderer program as the stand-in runs it, on this firmware built for
// the host in place of the coprocessor simulator: the keyboard's controls go
// in on the firmware's simulated chips and come out on the renderer's screen
// and the firmware's LEDs.
#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/deferred_pages.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/versions/version_files.hpp"
#include "sim_peer/firmware_runner.hpp"
#include "tests/leds_readback.hpp"
#include "tests/usb_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

extern "C" {
#include "keybed/event_word.h"
#include "routing/routing.h"
#include "main/main_fsm.h"
#include "sim/sim.h"
#include "sim/sim_buttons.h"
#include "sim/sim_keybed.h"
}

namespace m4_test {
namespace {

using vq::odr::renderer::RendererApplication;

constexpr unsigned shift_button = 12;
constexpr unsigned midi_button = 6;
constexpr int settings_page = 5;
constexpr std::uint8_t k61_first_key = 27;
// The LEDs of screen buttons 1 to 8, in the renderer's numbering.
constexpr std::uint32_t first_screen_button_led = 15;

class WholeKeyboard : public vq::os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        vq::odr::renderer::standin::write_board_files();
        // The board has met an agent before: no welcome page.
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        modelLines.script_chip("gpiochip5", {1, 0, 0});  // a K61
        firmware = std::make_unique<firmware_runner>();
        ASSERT_TRUE(firmware->booted()) << Sim_pcGetTrace();
        application.emplace(vq::odr::renderer::chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [this] { return firmware->run([] { return eStateMainFSM == MAIN_STATE_MAIN; }); }))
            << firmware->run([] { return std::string(Sim_pcGetTrace()); });
        // The application is up once its MIDI thread runs; its start-up's
        // settings hold once the Event thread has caught up after that.
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [] { return vq::odr::renderer::testing::thread_exists("MIDI"); }));
        ASSERT_TRUE(vq::odr::renderer::testing::event_thread_caught_up(*application));
    }
    void TearDown() override
    {
        // The firmware took every report the renderer sent.
        const std::string trace = firmware->run([] { return std::string(Sim_pcGetTrace()); });
        EXPECT_EQ(trace.find("error processing report"), std::string::npos) << trace;
        if (application) {
            vq::odr::renderer::testing::wait_for_the_deferred_pages(application->displayRenderer());
            application.reset();
        }
        firmware.reset();
    }

    // The buttons' shift registers with these buttons held and the others
    // let go; one bit a button, as the renderer's button report has them.
    void hold(std::initializer_list<unsigned> held)
    {
        firmware->run([held] {
            for (std::uint32_t byte = 0; byte < 3; ++byte) {
                std::uint8_t value = 0;
                for (const unsigned button : held) {
                    if (button / 8 == byte) {
                        value |= static_cast<std::uint8_t>(1U << (button % 8));
                    }
                }
                SimButtons_vSetByte(byte, value);
            }
        });
        // Past the debouncer.
        const auto now = firmware->run([] { return Sim_uGetNowUs(); });
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [&] { return firmware->run([] { return Sim_uGetNowUs(); }) > now + 50'000; }));
    }
    int page() { return application->displayRenderer().deviceDisplayModel().activePage(); }

    // The computer configures the USB device; the renderer, told of the
    // host by the firmware, then has the keys sent to it.
    void connectTheComputer()
    {
        firmware->run([] { usbConfigure(); });
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([this] {
            return firmware->run(
                [] { return (ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS) & ROUTING_DEST_MIDI_USB) != 0; });
        }));
    }

    // Keys of the K61's keybed (0 is its lowest) going down or up.
    void keys(std::uint8_t type, std::initializer_list<std::uint8_t> indexes)
    {
        firmware->run([type, indexes] {
            for (const std::uint8_t index : indexes) {
                SimKeybed_vSendWord(KeybedEvent_uMake(type, static_cast<std::uint8_t>(k61_first_key + index),
                                                      type == KEYBED_EVENT_KEY_DOWN ? 1000 : 0));
            }
        });
    }

    // The USB MIDI event packets the computer has read so far.
    std::vector<std::uint32_t> usbMidi()
    {
        firmware->run([this] {
            for (std::vector<std::uint8_t> chunk = usbIn(0x81); !chunk.empty(); chunk = usbIn(0x81)) {
                for (std::size_t i = 0; i + 4 <= chunk.size(); i += 4) {
                    usbPackets.push_back(std::uint32_t{chunk[i]} << 24 | std::uint32_t{chunk[i + 1]} << 16 |
                                         std::uint32_t{chunk[i + 2]} << 8 | chunk[i + 3]);
                }
            }
        });
        return usbPackets;
    }
    // Note Ons less Note Offs the computer has read (cable 0, channel 1).
    int notesSounding()
    {
        int sounding = 0;
        for (const std::uint32_t packet : usbMidi()) {
            sounding += (packet & 0xFFF00000U) == 0x09900000U ? 1 : (packet & 0xFFF00000U) == 0x08800000U ? -1 : 0;
        }
        return sounding;
    }

    // Whether the renderer has taken the change and the firmware no longer
    // sends the keys out itself.
    bool switchTheArpeggiatorOn()
    {
        application->dispatchOnEventThread([this] {
            auto& model = application->fluxplayEngineModel();
            model.data().arpeggiator_model.enabled = true;
            model.notify_arpeggiator_changed();
        });
        return vq::odr::renderer::testing::event_thread_caught_up(*application) &&
               vq::odr::renderer::testing::process_events_until([this] {
                   return firmware->run([] {
                       return (ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS) &
                               (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN)) == 0;
                   });
               });
    }

    std::vector<std::uint32_t> usbPackets;

    vq::stm32mp1::testing::uboot_env_stand_in bootEnvironment;
    vq::stm32mp1::testing::gpio_lines_stand_in modelLines;
    std::unique_ptr<firmware_runner> firmware;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

// The page changes, and the LEDs the firmware drives follow the renderer's
// lights for it: the screen buttons show the settings page's tab.
TEST_F(WholeKeyboard, ShiftAndMidiOnTheFirmwaresButtonsOpenTheSettingsPageAndItsLights)
{
    const auto screenButtonLeds = [this] {
        return firmware->run([] {
            std::vector<ShownLed> leds;
            for (std::uint32_t led = first_screen_button_led; led < first_screen_button_led + 8; ++led) {
                leds.push_back(shownLed(led));
            }
            return leds;
        });
    };
    const auto before = screenButtonLeds();
    hold({shift_button});
    hold({shift_button, midi_button});
    hold({shift_button});
    hold({});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return page() == settings_page; }))
        << page();
    // The general tab: screen button 7's choice lit bright, the buttons
    // without a choice dark.
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        const auto leds = screenButtonLeds();
        return leds != before && leds[6].single > before[6].single && !leds[0].lit();
    })) << firmware->run([] { return std::string(Sim_pcGetTrace()); });
}

// The keys go up to the renderer, its arpeggiator plays them, and its notes
// go back down to the firmware and out on the USB MIDI function.
TEST_F(WholeKeyboard, AChordHeldWithTheArpeggiatorOnComesBackFromTheRenderersEnginesOnUsbMidi)
{
    connectTheComputer();
    ASSERT_TRUE(switchTheArpeggiatorOn());

    // Cable 0, channel 1: code index 9 with a note on, 8 with a note off.
    const auto notesOn = [this] {
        std::vector<std::uint32_t> notes;
        for (const std::uint32_t packet : usbMidi()) {
            if ((packet & 0xFFF00000U) == 0x09900000U) {
                notes.push_back((packet >> 8) & 0x7FU);
            }
        }
        return notes;
    };
    const std::vector<std::uint32_t> twoRounds{36, 40, 43, 36, 40, 43};
    const auto playedTwoRounds = [&] {
        const auto notes = notesOn();
        return std::search(notes.begin(), notes.end(), twoRounds.begin(), twoRounds.end()) != notes.end();
    };
    // Under load the start-up's routing may still settle while the first
    // chord goes down and take one of its keys (rarely): the chord is played
    // again then, once it has ended.
    const auto balanced = [this] { return notesSounding() == 0; };
    bool played = false;
    for (int attempt = 0; attempt < 2 && !played; ++attempt) {
        keys(KEYBED_EVENT_KEY_DOWN, {0, 4, 7});  // C, E and G from the default root key
        played = vq::odr::renderer::testing::process_events_until(playedTwoRounds, std::chrono::seconds(5));
        if (!played) {
            keys(KEYBED_EVENT_KEY_UP, {0, 4, 7});
            ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(balanced));
            usbPackets.clear();
        }
    }
    ASSERT_TRUE(played) << [&] {
        std::ostringstream text;
        for (const std::uint32_t packet : usbMidi()) {
            text << std::hex << packet << ' ';
        }
        return text.str();
    }();

    // Let go, every note that sounded ends.
    keys(KEYBED_EVENT_KEY_UP, {0, 4, 7});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until(balanced));
    for (const std::uint32_t packet : usbPackets) {
        const std::uint32_t note = (packet >> 8) & 0x7FU;
        EXPECT_TRUE(note == 36 || note == 40 || note == 43) << std::hex << packet;
    }
}

// With no engine on, the firmware sends the keys to the computer itself and
// the renderer only follows them: each key reaches USB once.
TEST_F(WholeKeyboard, WithNoEngineOnAKeyReachesTheComputerOnce)
{
    connectTheComputer();
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    const auto notesOn = [this] {
        const auto packets = usbMidi();
        return std::count_if(packets.begin(), packets.end(),
                             [](std::uint32_t packet) { return (packet & 0xFFFFFF00U) == 0x09902400U; });
    };
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn() > 0; }));
    // Time for a copy through the renderer to arrive.
    vq::odr::renderer::testing::process_events_until([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(notesOn(), 1) << testing::PrintToString(usbMidi());
    keys(KEYBED_EVENT_KEY_UP, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
    EXPECT_EQ(notesOn(), 1);
}

// A setting the renderer changes (here as the agent's settings command would)
// reaches the firmware, which plays the next key by it.
TEST_F(WholeKeyboard, AVelocityCurveSetOnTheRendererShapesTheNextKeyOnUsbMidi)
{
    connectTheComputer();
    std::size_t read = 0;
    // Plays the lowest key once; the velocity of the note on USB.
    const auto velocityOfAKey = [&]() -> std::optional<std::uint32_t> {
        keys(KEYBED_EVENT_KEY_DOWN, {0});
        std::optional<std::uint32_t> velocity;
        vq::odr::renderer::testing::process_events_until([&] {
            const auto packets = usbMidi();
            for (; read < packets.size() && !velocity; ++read) {
                if ((packets[read] & 0xFFFFFF00U) == 0x09902400U) {
                    velocity = packets[read] & 0x7FU;
                }
            }
            return velocity.has_value();
        });
        keys(KEYBED_EVENT_KEY_UP, {0});
        return velocity;
    };
    const auto linear = velocityOfAKey();
    ASSERT_TRUE(linear);

    application->dispatchOnEventThread([this] {
        auto& settings = application->settingsModel();
        settings.data().velocity_curve = vq::odr::pmx::settings::velocity_curve::soft3;
        settings.notify_velocity_curve_changed();
    });
    ASSERT_TRUE(vq::odr::renderer::testing::event_thread_caught_up(*application));
    // The curve reaches the firmware in its own time: the key is played again
    // until its velocity changes.
    std::optional<std::uint32_t> soft;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!soft || *soft == *linear) && std::chrono::steady_clock::now() < deadline) {
        soft = velocityOfAKey();
    }
    ASSERT_TRUE(soft);
    EXPECT_GT(*soft, *linear);  // a soft curve: more velocity for the same touch
}

// The keybed goes silent while a key plays the arpeggio: the firmware resets
// it and lets its keys go, the renderer's arpeggio ends with no note left
// sounding, and once the keybed is back its keys play through the renderer
// again.
TEST_F(WholeKeyboard, AKeybedThatFallsSilentIsResetAndTheArpeggioItPlayedEnds)
{
    connectTheComputer();
    ASSERT_TRUE(switchTheArpeggiatorOn());
    const auto notesOn = [this](std::uint32_t note) {
        const auto packets = usbMidi();
        return std::count_if(packets.begin(), packets.end(),
                             [note](std::uint32_t packet) { return (packet & 0xFFFFFF00U) == (0x09900000U | (note << 8)); });
    };
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) >= 2; }))
        << testing::PrintToString(usbMidi()) << firmware->run([] { return std::string(Sim_pcGetTrace()); });

    firmware->run([] { SimKeybed_vSetHeartbeats(false); });
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] { return firmware->run([] { return !Sim_bReadPin('I', 6); }); }))
        << "the keybed controller is never reset";
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
    // No step of the arpeggio follows.
    const auto ended = usbMidi().size();
    vq::odr::renderer::testing::process_events_until([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(usbMidi().size(), ended);

    firmware->run([] { SimKeybed_vSetHeartbeats(true); });
    const auto before = notesOn(40);
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        keys(KEYBED_EVENT_KEY_DOWN, {4});
        const bool played = vq::odr::renderer::testing::process_events_until(
            [&] { return notesOn(40) >= before + 2; }, std::chrono::milliseconds(300));
        if (!played) {
            keys(KEYBED_EVENT_KEY_UP, {4});  // dropped while the controller recovered
        }
        return played;
    })) << testing::PrintToString(usbMidi());
    keys(KEYBED_EVENT_KEY_UP, {4});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
}

}  // namespace
}  // namespace m4_test
