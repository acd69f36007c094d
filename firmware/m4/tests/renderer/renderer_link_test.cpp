// The renderer's coprocessor link against this firmware built for the host:
// the firmware takes the simulated coprocessor's place on the renderer's
// simulated rpmsg bus.
#include "app/core/event_thread.hpp"
#include "app/io/io_mediator.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/leds/rate_limited_led_interface.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "board/selftest/self_tester.hpp"
#include "sim_peer/firmware_peer.hpp"
#include "tests/leds_readback.hpp"

#include <QCoreApplication>
#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include "leds/leds_frame_buffer.h"
#include "main/main_fsm.h"
#include "midi_embedded/midi_embedded_template.h"
#include "erp/erp_copro_report.h"
#include "keybed/event_word.h"
#include "persistent/persistent_data.h"
#include "routing/routing_indicators.h"
#include "routing/routing.h"
#include "sim/sim.h"
#include "sim/sim_buttons.h"
#include "sim/sim_copro.h"
#include "sim/sim_keybed.h"
#include "system/byte_order.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_midi.h"
}

namespace m4_test {
namespace {

using namespace std::chrono_literals;
using vq::odr::renderer::IOMediator;

// The application's side of the mediator: the button events and control
// frames that reach it.
class recording_client final : public vq::odr::renderer::io_mediator_client {
public:
    void handleMIDIPacket(const midi::universal_packet& packet) override
    {
        std::lock_guard lock(mutex_);
        midi_.push_back(packet.words[0]);
    }
    void handleMIDISysex7(std::uint8_t, const midi::sysex7&) override {}
    void dispatchIntercoreCommand(std::span<const std::byte> frame) override
    {
        std::lock_guard lock(mutex_);
        frames_.emplace_back(frame.begin(), frame.end());
    }
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override
    {
        std::lock_guard lock(mutex_);
        if (event.type == VQ::Kestrel2::DeviceEvent::Button) {
            buttons_.emplace_back(event.id, event.value.pressed);
        } else if (event.type == VQ::Kestrel2::DeviceEvent::ERP) {
            encoders_.emplace_back(event.id);
        }
    }
    void dispatchOnMainThread(vq::nonnull_function<void()> job) override { job(); }

    std::vector<std::pair<std::uint32_t, bool>> buttons() const
    {
        std::lock_guard lock(mutex_);
        return buttons_;
    }
    std::vector<std::uint32_t> encoders() const
    {
        std::lock_guard lock(mutex_);
        return encoders_;
    }
    std::vector<std::vector<std::byte>> frames() const
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    std::vector<std::uint32_t> midi() const
    {
        std::lock_guard lock(mutex_);
        return midi_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint32_t, bool>> buttons_;
    std::vector<std::uint32_t> encoders_;
    std::vector<std::vector<std::byte>> frames_;
    std::vector<std::uint32_t> midi_;
};

class RendererLink : public vq::os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        const auto channels = firmware.boot();
        ASSERT_EQ(channels.size(), 6U);
        bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(firmware, channels);
        firmware.connect(*bus);
    }
    void TearDown() override
    {
        shutDown();
        io.reset();
        bus.reset();
    }

    // The application's destructor: the threads end before what they use.
    void shutDown()
    {
        if (io) {
            io->stopIOThread();
            io->stopMIDIThread();
        }
        events.stop(true);
        if (mediator) {
            mediator->setIntercoreIO(nullptr);
            mediator->setSelfTester(nullptr);
        }
    }

    // The link as the application builds it, started with a valid image.
    void start()
    {
        events.start_thread(true);
        mediator = std::make_shared<IOMediator>(events.context(), client);
        controller = std::make_shared<vq::odr::renderer::PMXMk3FirmwareController>(mediator, nullptr);
        io = std::make_unique<vq::odr::renderer::STMIntercoreIO>(mediator, controller, events.context());
        mediator->setIntercoreIO(io.get());
        io->openChannels();
        vq::stm32mp1::factory_data image;
        image.fill(std::byte{0xFF});
        ByteOrder_vPutU32(reinterpret_cast<std::uint8_t*>(&image[PERSISTENT_DATA_OFFSET_SERIAL_SEED]), 0xC0FFEE42u);
        std::memcpy(&image[PERSISTENT_DATA_OFFSET_CHECK_CODE], "st32", 4);
        io->start(image, gate, true);
    }

    // Runs the firmware until the condition holds, at most 10 s of real time.
    bool pumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            firmware.pump();
            std::this_thread::sleep_for(100us);
        }
        return true;
    }

    firmware_peer firmware;
    std::unique_ptr<vq::stm32mp1::sim::simulated_rpmsg_bus> bus;
    vq::odr::renderer::event_thread events;
    std::shared_ptr<recording_client> client = std::make_shared<recording_client>();
    std::shared_ptr<IOMediator> mediator;
    std::shared_ptr<vq::odr::renderer::PMXMk3FirmwareController> controller;
    std::unique_ptr<vq::odr::renderer::STMIntercoreIO> io;
    std::shared_ptr<vq::odr::renderer::manual_reset_event> gate =
        std::make_shared<vq::odr::renderer::manual_reset_event>();
};

TEST_F(RendererLink, StartUpFramesReachTheFirmwareAndItsInputReportsTheRenderer)
{
    SimButtons_vSetBit(0, 0x01, true);  // button 0 held
    start();

    // The version text, the MIDI 2.0 setting, the image as 496 + 24 bytes and
    // the input-report request.
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; })) << Sim_pcGetTrace();
    EXPECT_EQ(USBD_COMPOSITE_eGetStateBCDDevice(), USBD_COMPOSITE_BCD_SET);
    EXPECT_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
    EXPECT_STREQ(USBD_COMPOSITE_pcGetSerialNumber(), "C0FFEE42");
    EXPECT_EQ(USBD_MIDI_uGetOpMode(), USBD_MIDI_OP_MODE_MIDI2);

    ASSERT_TRUE(pumpUntil([&] { return !client->buttons().empty(); }));
    EXPECT_EQ(client->buttons(), (std::vector<std::pair<std::uint32_t, bool>>{{0, true}}));
    EXPECT_EQ(std::string(Sim_pcGetTrace()).find("[ERR  ]"), std::string::npos) << Sim_pcGetTrace();
}

// Controls on the simulated chips reach the device application as device
// events once their groups go to Linux as reports.
TEST_F(RendererLink, ControlsOnTheChipsReachTheApplicationAsDeviceEvents)
{
    start();
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; })) << Sim_pcGetTrace();
    const std::uint8_t toLinux[ROUTING_CONTROL_GROUPS] = {0x01, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
    ASSERT_EQ(ROUTING_CONTROLS_eUpdateDestinations(toLinux), 0);

    SimButtons_vSetBit(0, 0x02, true);  // button 1 of the shift registers
    ASSERT_TRUE(pumpUntil([&] { return !client->buttons().empty(); })) << Sim_pcGetTrace();
    EXPECT_EQ(client->buttons(), (std::vector<std::pair<std::uint32_t, bool>>{{1, true}}));

    // Encoder 0 turns twice: the first report gives the renderer its start.
    std::uint8_t* controls = SimCopro_puRegister(SIM_COPRO_SAMD20, 5);
    controls[1] = 12;
    ASSERT_TRUE(pumpUntil([] { return ERP_Copro_puGetReport()[2] == 12; }));
    controls[1] = 24;
    ASSERT_TRUE(pumpUntil([&] { return !client->encoders().empty(); })) << Sim_pcGetTrace();
    EXPECT_EQ(client->encoders().front(), 0U);
}

// The key's group goes to Linux by the control-group configuration the
// renderer sends at start.
TEST_F(RendererLink, AKeyOnTheKeybedReachesTheApplicationAsMidi)
{
    start();
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; })) << Sim_pcGetTrace();
    gate->set();  // the application is up: the MIDI thread starts
    // The renderer's configuration reaches the firmware in its own time: a
    // key played before it is not routed to Linux, so the key is played again
    // until its note-on arrives (the release of a key played too early may
    // arrive first, as a note-off).
    const auto noteOn = [&]() -> std::optional<std::uint32_t> {
        for (const std::uint32_t word : client->midi()) {
            if (((word >> 16) & 0xF0U) == 0x90U) {
                return word;
            }
        }
        return std::nullopt;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!noteOn() && std::chrono::steady_clock::now() < deadline) {
        SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, 27, 1000));  // the K61's lowest key
        const auto heard = std::chrono::steady_clock::now() + 500ms;
        while (!noteOn() && std::chrono::steady_clock::now() < heard) {
            firmware.pump();
            std::this_thread::sleep_for(100us);
        }
        if (!noteOn()) {
            SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, 27, 0));
        }
    }
    const auto heard = noteOn();
    ASSERT_TRUE(heard) << Sim_pcGetTrace();
    const std::uint32_t word = *heard;
    EXPECT_EQ(word >> 28, 2U);                  // a MIDI 1.0 channel voice message
    EXPECT_EQ((word >> 8) & 0x7FU, 36U);        // the default root key
    EXPECT_GT(word & 0x7FU, 0U);
}

TEST_F(RendererLink, ASelfTestRunMeasuresTheFirmwaresClock)
{
    int argc = 1;
    std::array<char*, 2> argv{const_cast<char*>("renderer-link"), nullptr};
    QCoreApplication application(argc, argv.data());
    start();
    vq::odr::renderer::SelfTester tester(mediator);
    mediator->setSelfTester(&tester);
    gate->set();
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; }));

    tester.start();
    const bool finished = pumpUntil([&] { return !tester.running(); });
    shutDown();  // before the tester goes
    ASSERT_TRUE(finished);
    QCoreApplication::processEvents();
    // 129 replies: 128 intervals of the firmware's virtual clock, each about
    // one pump (1 ms) long or more; a reply leaves with the first event after
    // its request, which the LED update cycle's interrupts move within the pump.
    const auto m4 = tester.m4Statistics();
    EXPECT_EQ(m4.count, 128U);
    EXPECT_GE(m4.minimum, 800'000);
}

// The renderer's LED output (the rate-limited LED interface on the Event
// thread) reaches the firmware as reports 0x80-0x82 and lights the modelled
// LEDs once the LED groups show the renderer's layer.
TEST_F(RendererLink, RendererLedOutputLightsTheModelledLeds)
{
    start();
    gate->set();
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; })) << Sim_pcGetTrace();
    // Every group shows the renderer's layer. The renderer's own operating-mode
    // report may arrive later and route other sources, so the groups are set
    // again before each look.
    const std::uint8_t sources[ROUTING_INDICATOR_GROUPS] = {1, 1, 1, 1, 1, 1};
    const auto showRenderersLayer = [&sources] { return ROUTING_INDICATORS_eUpdateSources(sources) == 0; };
    ASSERT_TRUE(showRenderersLayer());

    vq::stm32mp1::pmx_mk3::rate_limited_led_interface leds(events.context(), mediator, true, 61);
    boost::asio::post(events.context(), [&leds] {
        (void)leds.setState(0, 0x07);   // a button: white, level 3
        (void)leds.setState(76, 0x06);  // key 0: red, level 2
        leds.flush(true);
    });
    // Until the chips have latched a frame of the renderer's layer: an earlier
    // frame may still show another layer's colours.
    const ShownLed key{869, 0, 0, 0};
    const ShownLed button{0, 0, 0, 1023};
    ASSERT_TRUE(pumpUntil([&] { return showRenderersLayer() && shownLed(76) == key && shownLed(0) == button; }))
        << Sim_pcGetTrace();
    EXPECT_EQ(layerOf(1)[77].uCode, 0x7C);  // the renderer's initial code of the others
    shutDown();
    EXPECT_EQ(std::string(Sim_pcGetTrace()).find("[ERR  ]"), std::string::npos) << Sim_pcGetTrace();
}

// A template sent by the renderer reaches the template mode through its HID
// reports and redraws the template's LEDs.
TEST_F(RendererLink, ATemplateFromTheRendererReachesTheFirmwareAndItsLeds)
{
    start();
    gate->set();
    ASSERT_TRUE(pumpUntil([] { return eStateMainFSM == MAIN_STATE_MAIN; })) << Sim_pcGetTrace();
    std::vector<std::uint8_t> zones(129, 0);
    zones[0] = 0xA4;
    zones[1] = 0xFF;  // zone 0: every note, LED mode 1 in colour A
    zones[4] = 0x10;
    zones[5] = 0x15;
    const std::vector<std::uint8_t> pageSelect = {0xAF, 1, 2};
    boost::asio::post(events.context(), [this, &zones, &pageSelect] {
        mediator->sendHIDReport(zones);
        mediator->sendHIDReport(pageSelect);
    });
    ASSERT_TRUE(pumpUntil([] {
        return layerOf(2)[76].uCode == 0x15 && MIDI_Template_psGet()->uPageCurrent == 1;
    })) << Sim_pcGetTrace();
    EXPECT_EQ(layerOf(2)[76 + 60].uCode, 0x15);
    EXPECT_EQ(MIDI_Template_psGet()->arrButtonFS[0].uNumber, 120);
    shutDown();
    EXPECT_EQ(std::string(Sim_pcGetTrace()).find("[ERR  ]"), std::string::npos) << Sim_pcGetTrace();
}

}  // namespace
}  // namespace m4_test
