/*
 * Tests the HID channel on two levels. The decoding tests pass hand-built reports straight to
 * handle_report, with no endpoint or thread involved. The channel tests run the same class on a
 * simulated bus, with its reads on a worker thread. Both use recording_handler, which turns each
 * callback into a short text, so expected results are plain lists of strings in order of arrival.
 */
#include "board/hid/intercore_hid.hpp"

#include "base/asio/worker_thread.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"

#include <boost/asio/post.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace vq::stm32mp1::pmx_mk3 {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using report = std::vector<std::uint8_t>;
using VQ::Kestrel2::DeviceEvent;

// Takes the most significant byte first, so 0x50646C53 becomes "PdlS".
std::string four_cc(std::uint32_t id)
{
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
            static_cast<char>(id)};
}

// Events as short texts: "button 48 1", "erp 2 -0.010", "detect PdlS 1", "unhandled 0xaa [1 2]".
class recording_handler final : public device_event_handler {
public:
    void handleDeviceEvent(const DeviceEvent& event) override
    {
        std::string text;
        switch (event.type) {
        case DeviceEvent::Button:
            text = fmt::format("button {} {}", event.id, event.value.pressed ? 1 : 0);
            break;
        case DeviceEvent::Encoder:
            text = fmt::format("encoder {} {}", event.id, event.value.steps);
            break;
        case DeviceEvent::ERP:
        case DeviceEvent::Poti:
        case DeviceEvent::Pedal:
            // Three decimals are enough to tell the expected steps apart and keep floating-point
            // noise out of the comparison.
            text = fmt::format("{} {} {:.3f}",
                               event.type == DeviceEvent::ERP ? "erp" : (event.type == DeviceEvent::Poti ? "poti" : "pedal"),
                               event.id, event.value.value);
            break;
        case DeviceEvent::Touchstrip:
            text = fmt::format("strip {} {} {}", event.id, event.value.touch.first, event.value.touch.second);
            break;
        case DeviceEvent::UIntProperty:
            // The cast brings the sign back: 0xFFFFFFFD is printed as -3.
            text = fmt::format("detect {} {}", four_cc(event.id), static_cast<std::int32_t>(event.value.uintValue));
            break;
        default:
            text = fmt::format("kind {} {}", event.type, event.id);
            break;
        }
        add(std::move(text));
    }
    void unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload) override
    {
        add(fmt::format("unhandled {:#04x} [{}]", report_id, fmt::join(payload, " ")));
    }

    // Empties the list as it returns it, so a second call gives only what arrived in between.
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }
    // Waits until at least count events are there and leaves them in the list for take(). It
    // returns false after five seconds, so a lost report fails the test instead of hanging it.
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return events_.size() >= count; });
    }

private:
    void add(std::string text)
    {
        // In the channel tests events are added on the worker while the test thread waits or
        // takes, so the list is only touched under the mutex.
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(text));
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
};

// Bit n of button byte b stands for button 8 * b + n, so 0x80 in the last byte is button 39.
report report_01(std::array<std::uint8_t, 5> buttons, std::uint8_t encoder)
{
    return {0x01, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], encoder};
}

// Report 0x02 with its 27 payload bytes.
report report_02(std::uint8_t buttons, std::uint16_t erp0, std::uint16_t pedal1, std::uint8_t flags,
                 std::uint8_t footswitches)
{
    report r(28, 0);
    r[0] = 0x02;
    r[1] = buttons;
    // Two-byte values go low byte first: 990 is 0x03DE and is stored as 0xDE, 0x03.
    r[2] = erp0 & 0xFF;
    r[3] = erp0 >> 8;
    // The 1 skips the report id. Pedals start at payload byte 17 with two bytes each, which puts
    // pedal 1 at bytes 19 and 20.
    r[1 + 19] = pedal1 & 0xFF;
    r[1 + 20] = pedal1 >> 8;
    r[1 + 25] = flags;
    r[1 + 26] = footswitches;
    return r;
}

// Report 0x03 with its 12 payload bytes.
report report_03(std::uint8_t buttons, std::uint16_t touch, std::uint16_t wheel0, std::uint8_t root_key)
{
    report r(13, 0);
    r[0] = 0x03;
    r[1] = buttons;
    // Index 4 is payload byte 3, the third byte of the touch strip group that starts at payload
    // byte 1. The value comes back as the first number of the strip event.
    r[4] = touch & 0xFF;
    r[5] = touch >> 8;
    // Index 8 is payload byte 7, where wheel 0 starts; the root key at index 12 is payload byte
    // 11.
    r[8] = wheel0 & 0xFF;
    r[9] = wheel0 >> 8;
    r[12] = root_key;
    return r;
}

class IntercoreHidDecoding : public ::testing::Test {
protected:
    // Feeds the reports in order to one channel and returns their events together, so later
    // reports are judged against the state left by earlier ones.
    std::vector<std::string> decode(const std::vector<report>& reports)
    {
        for (const auto& r : reports) {
            hid.handle_report(r);
        }
        return handler->take();
    }

    boost::asio::io_context loop;
    std::shared_ptr<recording_handler> handler = std::make_shared<recording_handler>();
    intercore_hid hid{handler, loop};
};

TEST_F(IntercoreHidDecoding, ReportSequencesGiveTheirEvents)
{
    struct row {
        const char* what;
        std::vector<report> reports;
        std::vector<std::string> events;
    };
    // In the encoder row, 3 to 1 is -2, 1 to 15 wraps to -2, and 0x21 counts as 1 by its low
    // nibble, so 15 to 1 is +2. The endless encoder goes from 990 to 10, which is 20 thousandths
    // forward across the wrap, hence 0.020. In the footswitch row the release of button 63 comes
    // before the pedal flag, because the button handler stands first in the table.
    const std::vector<row> rows{
        {"buttons 0-39 of report 0x01, pressed then released",
         {report_01({0x05, 0, 0, 0, 0x80}, 0), report_01({0x04, 0, 0, 0, 0}, 0)},
         {"button 0 1", "button 2 1", "button 39 1", "button 0 0", "button 39 0"}},
        {"the encoder's first value only initialises; steps wrap in 4 bits",
         {report_01({}, 3), report_01({}, 1), report_01({}, 0x0F), report_01({}, 0x21)},
         {"encoder 0 -2", "encoder 0 -2", "encoder 0 2"}},
        {"buttons 40-47, endless encoder and pedal of report 0x02",
         {report_02(0x00, 990, 0, 0, 0), report_02(0x81, 10, 4095, 0, 0)},
         {"button 40 1", "button 47 1", "erp 0 0.020", "pedal 1 1.000"}},
        {"plugging pedals gives pedal-connection events only",
         {report_02(0, 0, 0, 0x05, 0), report_02(0, 0, 0, 0x00, 0)},
         {"detect PdlS 1", "detect Pdl1 1", "detect PdlS 0", "detect Pdl1 0"}},
        {"the high bits of the flag byte are no flags", {report_02(0, 0, 0, 0xF0, 0)}, {}},
        {"footswitches are buttons 56-63",
         {report_02(0, 0, 0, 0, 0x81), report_02(0, 0, 0, 0x02, 0x01)},
         {"button 56 1", "button 63 1", "button 63 0", "detect PdlE 1"}},
        {"buttons 64-71, touch strip and wheel of report 0x03",
         {report_03(0x01, 0, 100, 48), report_03(0x00, 0x1234, 2047, 48)},
         {"button 64 1", "button 64 0", "strip 0 4660 0", "poti 0 1.000"}},
        {"the first root key 48 is the initial one; a change is reported",
         {report_03(0, 0, 0, 0x30), report_03(0, 0, 0, 0x3C)},
         {"detect RKey 60"}},
        {"root keys below -3 are refused, -3 is taken",
         {report_03(0, 0, 0, 0xFC), report_03(0, 0, 0, 0xFD)},
         {"detect RKey -3"}},
        {"other report ids reach the handler with their payload",
         {report{0xAA, 1, 2, 3}, report{0x40, 9}, report{0x41}},
         {"unhandled 0xaa [1 2 3]", "unhandled 0x40 [9]", "unhandled 0x41 []"}},
        {"a short report leaves the groups beyond it alone",
         {report{0x03, 0x01}, report{0x02, 0x00, 0x10}},
         {"button 64 1"}},
    };
    for (const auto& r : rows) {
        // Every row starts from fresh handler states.
        boost::asio::io_context fresh_loop;
        auto fresh_handler = std::make_shared<recording_handler>();
        // The fixture's own channel would carry button, encoder and root key states from one row
        // into the next.
        intercore_hid fresh(fresh_handler, fresh_loop);
        for (const auto& bytes : r.reports) {
            fresh.handle_report(bytes);
        }
        // Compares order as well as content; the row's description names the failing case.
        EXPECT_EQ(fresh_handler->take(), r.events) << r.what;
    }
}

TEST_F(IntercoreHidDecoding, AnInvalidRootKeyIsLoggedAndKeepsTheState)
{
    vq::testing::log_capture log;
    // 0xFC is -4 and is refused. The following 0x30 is the initial key 48, so the absence of an
    // event shows that the refused key did not replace the state.
    EXPECT_THAT(decode({report_03(0, 0, 0, 0xFC), report_03(0, 0, 0, 0x30)}), IsEmpty());
    EXPECT_TRUE(log.contains("FlagHandler_0x03::process: Invalid root key -4"));
}

TEST_F(IntercoreHidDecoding, AnEmptyReportIsIgnored)
{
    // An empty report has no id byte, so decoding has to stop before looking at report[0].
    EXPECT_THAT(decode({report{}}), IsEmpty());
}

TEST(IntercoreHidWithoutHandler, DecodesAndDropsEverything)
{
    vq::testing::log_capture log;
    boost::asio::io_context loop;
    intercore_hid hid(nullptr, loop);
    // Forty button presses and then an unknown id cover both places where the missing handler has
    // to be tolerated.
    hid.handle_report(report_01({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0));
    hid.handle_report(report{0xAA, 1});
    EXPECT_THAT(log.lines(), IsEmpty());

    // Decoding goes on without anyone to tell: the handlers still check
    // their reports.
    hid.handle_report(report_03(0, 0, 0, 0xFC));
    // The error line can only come from the root key handler, which shows that reports are still
    // decoded and not skipped as a whole.
    EXPECT_THAT(log.lines(), ElementsAre("error: FlagHandler_0x03::process: Invalid root key -4"));
}

// The channel on the simulated bus, read on a worker like the Event thread.
class IntercoreHidChannel : public vq::stm32mp1::testing::simulated_bus_test {
protected:
    void TearDown() override
    {
        // The worker is stopped first, so no read handler can run while the channel is destroyed;
        // the bus goes down last because the channel still has its endpoint on it.
        event.stop(true);
        hid.reset();
        simulated_bus_test::TearDown();
    }
    void open()
    {
        // The channel is created and its first read queued before the worker starts, so setting up
        // never overlaps with a running handler.
        hid = std::make_unique<intercore_hid>(handler, event.context());
        hid->open();
        event.start_thread(true);
    }
    bool send(const report& bytes)
    {
        return bus->send("rpmsg-vq-hid", std::as_bytes(std::span(bytes)));
    }

    // Declared before hid and so destroyed after it: the channel never outlives the loop it is
    // bound to.
    asio::worker_thread event;
    std::shared_ptr<recording_handler> handler = std::make_shared<recording_handler>();
    std::unique_ptr<intercore_hid> hid;
};

TEST_F(IntercoreHidChannel, OpensItsEndpointOnTheHidChannel)
{
    open();
    ASSERT_EQ(bus->endpoint_requests().size(), 1U);
    // The bus tells the coprocessor on its own thread, before the kickoff message.
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-hid", 1, 5s));
    EXPECT_THAT(peer.created_endpoints(), ElementsAre("rpmsg-vq-hid"));
}

TEST_F(IntercoreHidChannel, ReadsOnlyTheBytesOfEachReportNeverStaleOnesOfALongerOne)
{
    open();
    // A long unhandled report fills the receive buffer with 0xFF ...
    report filler(63, 0xFF);
    // With the id this makes 63 bytes, which fit the 64-byte receive buffer, so the handler gets
    // the other 62 in one piece.
    filler[0] = 0xAA;
    ASSERT_TRUE(send(filler));
    // ... which a short report 0x03 must not read as touch strip and root key.
    ASSERT_TRUE(send(report{0x03, 0x04}));
    // Serves as an end marker. A stale 0xFF taken as root key would be -1, which is in range, and
    // its event would show up before this button.
    ASSERT_TRUE(send(report_01({0x01, 0, 0, 0, 0}, 0)));
    const bool arrived = handler->wait_for(3);
    // Stopping the worker before taking the events means none can be added between the two checks
    // on the list.
    event.stop(true);
    const auto events = handler->take();
    ASSERT_TRUE(arrived) << ::testing::PrintToString(events) << ::testing::PrintToString(log.lines());
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0], fmt::format("unhandled 0xaa [{}]", fmt::join(std::vector<int>(62, 255), " ")));
    EXPECT_EQ(events[1], "button 66 1");
    EXPECT_EQ(events[2], "button 0 1");
}

TEST_F(IntercoreHidChannel, OutputReportsLeaveAsOneMessageEach)
{
    open();
    const report leds(50, 0x2D);
    hid->sendOutputReport(leds);
    hid->sendOutputReport(report{0xF3, 127});
    // Three messages for two reports: the first is the kickoff message from opening the endpoint,
    // so the reports are found at index 1 and 2.
    ASSERT_TRUE(peer.wait_for_messages("rpmsg-vq-hid", 3, 5s));
    const auto messages = peer.messages("rpmsg-vq-hid");
    EXPECT_EQ(messages[1], std::vector<std::byte>(50, std::byte{0x2D}));
    EXPECT_EQ(messages[2], (std::vector<std::byte>{std::byte{0xF3}, std::byte{127}}));
}

TEST_F(IntercoreHidChannel, AFailedOutputWriteIsLogged)
{
    hid = std::make_unique<intercore_hid>(handler, event.context());  // never opened
    hid->sendOutputReport(report{0xF3, 1});
    // Only the fixed start of the line is compared, since the text in the parentheses depends on
    // the error.
    EXPECT_TRUE(log.contains("STMIntercoreHID::sendOutputReport: error when writing ("));
}

TEST_F(IntercoreHidChannel, ClosingEndsTheReadLoopSilently)
{
    open();
    std::promise<void> closed;
    // The channel is destroyed on the loop's own thread while a read is pending. That read then
    // completes as cancelled, after the object is gone, and must neither log nor start another
    // read.
    boost::asio::post(event.context(), [&] {
        hid.reset();
        closed.set_value();
    });
    ASSERT_EQ(closed.get_future().wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(peer.wait_for_destroyed("rpmsg-vq-hid", 5s));
    // Once the worker has ended, no late handler can add to the log that is checked next.
    event.stop(true);
    EXPECT_FALSE(log.contains("STMIntercoreHID error"));
}

}  // namespace
}  // namespace vq::stm32mp1::pmx_mk3
