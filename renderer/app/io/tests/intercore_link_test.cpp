/*
 * Runs the real mediator, firmware controller and intercore I/O with their Event, IntercoreIO and
 * MIDI threads against a simulated coprocessor. Traffic goes both ways: the simulator records the
 * frames and reports sent to it, and a recording client keeps what the mediator delivers together
 * with the name of the delivering thread. A test calls open, then start, then usually sets the
 * gate that holds back control and MIDI input. shut_down takes the parts apart in the order their
 * threads and pointers require.
 */
#include "board/intercore/stm_intercore_io.hpp"

#include "app/core/event_thread.hpp"
#include "app/io/io_mediator.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"
#include "board/selftest/self_tester.hpp"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <numeric>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vq::stm32mp1::sim::coprocessor_simulator;
using vq::stm32mp1::testing::sizes_of;
using bytes = std::vector<std::byte>;

// Takes ints because std::byte has no implicit conversion from a number; values above 255 would
// lose their high bits.
bytes frame_bytes(std::initializer_list<int> values)
{
    bytes frame;
    for (int value : values) {
        frame.push_back(static_cast<std::byte>(value));
    }
    return frame;
}

// Copies instead of casting the pointer, since the offset need not be aligned. The caller makes
// sure that four bytes follow the offset.
std::uint32_t u32_at(const bytes& frame, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, frame.data() + offset, 4);
    return value;
}

// The names of this process's threads.
std::vector<std::string> thread_names()
{
    std::vector<std::string> names;
    // One directory per thread. A thread that ends between the listing and the read gives an empty
    // name, which matches none of the names looked for.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// Takes the id as text because the recorded scheduling calls hold their arguments as strings. The
// thread must still be alive, otherwise the result is empty.
std::string thread_name(const std::string& tid)
{
    std::ifstream comm("/proc/self/task/" + tid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The application's side of the mediator, recorded with the thread each call came on.
class recording_client final : public io_mediator_client {
public:
    struct call {
        std::string what;
        std::string thread;
    };

    void handleMIDIPacket(const midi::universal_packet& packet) override
    {
        // The packet is stored before the call: wait_for_calls looks at calls_ alone, so once a
        // call is counted its packet can already be read. The frames and buttons below keep the
        // same order.
        add(packets_, packet);
        add(calls_, call{"midi", current_thread()});
    }
    void handleMIDISysex7(std::uint8_t, const midi::sysex7&) override { add(calls_, call{"sysex7", current_thread()}); }
    void dispatchIntercoreCommand(std::span<const std::byte> frame) override
    {
        add(frames_, bytes(frame.begin(), frame.end()));
        add(calls_, call{"command", current_thread()});
    }
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override
    {
        // Other event types are left out, so that they do not disturb the counts the tests wait
        // for.
        if (event.type == VQ::Kestrel2::DeviceEvent::Button) {
            add(buttons_, std::pair(event.id, event.value.pressed));
            add(calls_, call{"button", current_thread()});
        }
    }

    void dispatchOnMainThread(vq::nonnull_function<void()>) override {}

    std::vector<midi::universal_packet> packets() const { return snapshot(packets_); }
    std::vector<bytes> frames() const { return snapshot(frames_); }
    std::vector<std::pair<std::uint32_t, bool>> buttons() const { return snapshot(buttons_); }
    std::vector<call> calls() const { return snapshot(calls_); }
    // Returns false if the calls have not come within 5 seconds. The count covers calls of all
    // kinds since the client was made, not those since the last wait.
    bool wait_for_calls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return calls_.size() >= count; });
    }

private:
    static std::string current_thread()
    {
        // Linux limits thread names to 15 characters and the terminating zero, so 16 bytes are
        // enough.
        std::array<char, 16> name{};
        pthread_getname_np(pthread_self(), name.data(), name.size());
        return name.data();
    }
    template <class T>
    void add(std::vector<T>& list, T value)
    {
        {
            std::lock_guard lock(mutex_);
            list.push_back(std::move(value));
        }
        // Notifies after the lock is released, so that the woken test thread does not run straight
        // into a held mutex.
        changed_.notify_all();
    }
    // Returns a copy made under the lock, because the Event and MIDI threads may append while the
    // test compares.
    template <class T>
    std::vector<T> snapshot(const std::vector<T>& list) const
    {
        std::lock_guard lock(mutex_);
        return list;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<midi::universal_packet> packets_;
    std::vector<bytes> frames_;
    std::vector<std::pair<std::uint32_t, bool>> buttons_;
    std::vector<call> calls_;
};

// The coprocessor link as the application builds it, against the coprocessor simulator.
class IntercoreLink : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(simulator);
        // The bus is built on the simulator and the simulator then needs the bus to send on, so
        // the two are joined in two steps.
        simulator.connect(*bus);
    }
    void TearDown() override
    {
        // The threads use the bus's channels and must end before it goes. A test may have shut
        // down already; the second call then finds `io` empty and skips the thread stops.
        shut_down();
        bus.reset();
    }

    // Builds the objects in the application's order and opens the channels.
    void open()
    {
        events.start_thread(true);
        mediator = std::make_shared<IOMediator>(events.context(), client);
        firmware = std::make_shared<PMXMk3FirmwareController>(mediator, nullptr);
        io = std::make_unique<STMIntercoreIO>(mediator, firmware, events.context());
        // Must come before the channels open: the mediator drops output while no intercore I/O is
        // connected.
        mediator->setIntercoreIO(io.get());
        io->openChannels();
    }
    void start()
    {
        vq::stm32mp1::factory_data image;
        for (std::size_t i = 0; i < image.size(); ++i) {
            // A pattern that depends on the position, cut to one byte: byte 100 is 300 & 0xFF =
            // 44. An image sent with an offset would not match.
            image[i] = static_cast<std::byte>(i * 3);
        }
        io->start(image, gate, true);
    }
    // The application's destructor.
    void shut_down()
    {
        // Empty if the test ended before open() or has shut down already.
        if (io) {
            io->stopIOThread();
            io->stopMIDIThread();
        }
        // The Event thread stops after the two I/O threads and before the mediator's links are
        // cut, so none of the three is still running when the pointers go.
        events.stop(true);
        if (mediator) {
            // The mediator holds a plain pointer, so it has to be cleared before `io` is destroyed
            // below.
            mediator->setIntercoreIO(nullptr);
            mediator->setSelfTester(nullptr);
        }
        io.reset();
    }
    std::size_t lines_containing(const std::string& text)
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    // Goes by the thread's name, the same one the client records for MIDI calls.
    bool midi_thread_exists()
    {
        const auto names = thread_names();
        return std::find(names.begin(), names.end(), "MIDI") != names.end();
    }

    vq::testing::log_capture log;
    coprocessor_simulator simulator;
    std::unique_ptr<vq::stm32mp1::sim::simulated_rpmsg_bus> bus;
    event_thread events;
    std::shared_ptr<recording_client> client = std::make_shared<recording_client>();
    std::shared_ptr<IOMediator> mediator;
    std::shared_ptr<PMXMk3FirmwareController> firmware;
    std::unique_ptr<STMIntercoreIO> io;
    // Made anew for each test, as each test has its own fixture object; it stays unset until the
    // test sets it.
    std::shared_ptr<manual_reset_event> gate = std::make_shared<manual_reset_event>();
};

TEST_F(IntercoreLink, StartUpSendsVersionPersistentDataAndInputRequestThenTheConfiguration)
{
    open();
    start();

    ASSERT_TRUE(simulator.wait_for_control_frames(4, 5s));
    ASSERT_TRUE(simulator.wait_for_hid_output_reports(1, 5s));
    const auto frames = simulator.control_frames();
    // The wait ends as soon as four frames are there; the exact size also catches one too many.
    ASSERT_EQ(frames.size(), 4U);
    // No Lumeros version on this board: "6.6.6" gives the USB version "6.66".
    EXPECT_EQ(frames[0], frame_bytes({14, 0, 0, 0, 4, 0, 0, 0, '6', '.', '6', '6', 0, 0}));
    // Every frame starts with its own length and its command number, both lowest byte first: here
    // 9 bytes, command 6, and one payload byte.
    EXPECT_EQ(frames[1], frame_bytes({9, 0, 0, 0, 6, 0, 0, 0, 1}));
    // 8 header bytes and the 512 bytes of the factory image.
    ASSERT_EQ(frames[2].size(), 520U);
    EXPECT_EQ(u32_at(frames[2], 0), 520U);
    EXPECT_EQ(u32_at(frames[2], 4), 0U);
    // Byte 100 of the image, behind the header.
    EXPECT_EQ(frames[2][8 + 100], static_cast<std::byte>(300 & 0xFF));
    EXPECT_EQ(frames[3], frame_bytes({8, 0, 0, 0, 5, 0, 0, 0}));
    // As rpmsg messages: the kickoff, then the 520-byte frame as 496 + 24.
    EXPECT_THAT(sizes_of(simulator.raw().messages(coprocessor_simulator::control_channel)),
                ElementsAre(2U, 14U, 9U, 496U, 24U, 8U));

    const auto reports = simulator.hid_output_reports();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].size(), 15U);
    EXPECT_EQ(reports[0][0], 0xA0);
}

TEST_F(IntercoreLink, NothingFromTheControlAndMidiChannelsIsHandledBeforeTheGate)
{
    simulator.set_input_reports({{0x01, 0x01, 0, 0, 0, 0, 0}});  // button 0 pressed
    open();
    start();
    ASSERT_TRUE(simulator.wait_for_control_frames(4, 5s));
    const midi::universal_packet note_on{{0x20903C40, 0, 0, 0}};
    const midi::universal_packet note_off{{0x20803C00, 0, 0, 0}};
    // The two packets above as a byte stream, each 32-bit word lowest byte first: 0x20903C40 is
    // sent as 40 3C 90 20.
    const bytes stream = frame_bytes({0x40, 0x3C, 0x90, 0x20, 0x00, 0x3C, 0x80, 0x20});
    ASSERT_TRUE(simulator.send_midi(stream));
    // A factory write of one byte (length 1, offset 0, data 0x55). The recording client just keeps
    // the frame, so nothing is written.
    ASSERT_TRUE(simulator.send_control_frame(3, frame_bytes({1, 0, 0, 0, 0, 0, 0, 0, 0x55})));
    ASSERT_TRUE(simulator.send_control_frame(4, {}));

    // HID input is decoded on the Event thread meanwhile.
    ASSERT_TRUE(client->wait_for_calls(1));
    // That nothing arrives cannot be waited for; the pause gives input that slipped past the gate
    // time to show up in the counts below.
    std::this_thread::sleep_for(200ms);
    EXPECT_THAT(client->buttons(), ElementsAre(std::pair(0U, true)));
    EXPECT_EQ(client->calls().size(), 1U);
    // The MIDI thread is not merely idle before the gate, it does not exist yet.
    EXPECT_FALSE(midi_thread_exists());

    gate->set();
    // The button from before the gate, two MIDI packets and two control frames.
    ASSERT_TRUE(client->wait_for_calls(5));
    EXPECT_THAT(client->packets(), ElementsAre(note_on, note_off));
    const auto frames = client->frames();
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(u32_at(frames[0], 4), 3U);
    // 8 header bytes and the 9 payload bytes, delivered whole.
    EXPECT_EQ(frames[0].size(), 17U);
    EXPECT_EQ(u32_at(frames[1], 4), 4U);
    // Collects the threads by kind of call; a set with a single name shows that no call of that
    // kind came on another thread.
    std::map<std::string, std::set<std::string>> threads;
    for (const auto& call : client->calls()) {
        threads[call.what].insert(call.thread);
    }
    EXPECT_EQ(threads["button"], std::set<std::string>{"Event"});
    EXPECT_EQ(threads["midi"], std::set<std::string>{"MIDI"});
    EXPECT_EQ(threads["command"], std::set<std::string>{"Event"});
}

TEST_F(IntercoreLink, EachThreadAsksForItsRealTimePriority)
{
    open();
    start();
    gate->set();
    // The MIDI thread appears only after the gate, so a delivered packet is the sign that its
    // request can be looked for.
    ASSERT_TRUE(simulator.send_midi(frame_bytes({0x40, 0x3C, 0x90, 0x20})));
    ASSERT_TRUE(client->wait_for_calls(1));  // the MIDI thread runs

    std::map<std::string, std::vector<std::string>> requests;
    // Arguments 0 and 1 are the policy and the priority, argument 2 the thread's id. The ids are
    // turned into names here, before shut_down ends the threads.
    for (const auto& call : board().calls().calls("set_thread_scheduling")) {
        requests[thread_name(call.arguments[2])].push_back(call.arguments[0] + " " + call.arguments[1]);
    }
    shut_down();
    const std::string rr = std::to_string(SCHED_RR);
    // One request per thread. Under SCHED_RR the higher number runs first, so MIDI (50) goes
    // before IntercoreIO (40), and that before Event (30).
    EXPECT_THAT(requests["Event"], ElementsAre(rr + " 30"));
    EXPECT_THAT(requests["IntercoreIO"], ElementsAre(rr + " 40"));
    EXPECT_THAT(requests["MIDI"], ElementsAre(rr + " 50"));
    EXPECT_EQ(lines_containing("cannot acquire rt scheduling"), 0U);
}

TEST_F(IntercoreLink, RefusedRealTimeSchedulingIsOneWarningPerThreadAndTrafficStillFlows)
{
    // Set before open(), because the Event thread starts there and makes its request early. EPERM
    // is the 1 in the expected warnings.
    board().calls().fail("set_thread_scheduling", EPERM, -1);
    open();
    start();
    gate->set();
    ASSERT_TRUE(simulator.send_midi(frame_bytes({0x40, 0x3C, 0x90, 0x20})));
    ASSERT_TRUE(simulator.send_control_frame(4, {}));
    ASSERT_TRUE(client->wait_for_calls(2));
    shut_down();

    EXPECT_EQ(lines_containing("warning: EventThread: cannot acquire rt scheduling: Operation not permitted (1)"), 1U);
    EXPECT_EQ(lines_containing("warning: STMIntercoreIO: cannot acquire rt scheduling: Operation not permitted (1)"),
              1U);
    EXPECT_EQ(lines_containing("warning: MIDIThread: cannot acquire rt scheduling: Operation not permitted (1)"), 1U);
    // Three in total, with one for each name above: no thread warns twice and no other thread
    // warns.
    EXPECT_EQ(lines_containing("cannot acquire rt scheduling"), 3U);
}

TEST_F(IntercoreLink, ASelfTestRunOverTheSimulatorLogsBothLinesOnce)
{
    int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so both are locals that outlive it; the
    // array ends with a null pointer as main's does.
    std::array<char*, 2> argv{const_cast<char*>("self-test"), nullptr};
    QCoreApplication application(argc, argv.data());
    open();
    SelfTester tester(mediator);
    // Without this link the mediator would drop the replies and the run would not advance.
    mediator->setSelfTester(&tester);
    start();
    gate->set();

    tester.start();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits at most 10 seconds. A run that hangs then fails on the counts below instead of
    // blocking the suite.
    while (tester.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    // Called here and not left to TearDown: the tester is a local, and the mediator's pointer to
    // it must be cleared before it goes out of scope.
    shut_down();
    QCoreApplication::processEvents();  // the statistics, queued to the tester's thread

    EXPECT_EQ(simulator.self_test_requests(), 129U);
    std::vector<std::uint32_t> stages;
    for (const auto& frame : simulator.control_frames()) {
        // Command 1 is the self-test request: 8 header bytes and the 4-byte stage.
        if (u32_at(frame, 4) == 1) {
            EXPECT_EQ(frame.size(), 12U);
            stages.push_back(u32_at(frame, 8));
        }
    }
    // Stages 0 to 128, 129 in all; comparing the lists also catches a repeated, skipped or
    // reordered stage.
    std::vector<std::uint32_t> expected(129);
    std::iota(expected.begin(), expected.end(), 0U);
    EXPECT_EQ(stages, expected);
    const auto lines = log.lines();
    const auto a7 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.starts_with("info: Self tester: a7"); });
    const auto m4 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.starts_with("info: Self tester: m4"); });
    // A missing a7 line gives the end iterator and fails here. A missing m4 line would pass, which
    // the counts below catch.
    EXPECT_LT(a7, m4);
    EXPECT_EQ(lines_containing("Self tester: a7 latencies: "), 1U);
    EXPECT_EQ(lines_containing("Self tester: m4 latencies: "), 1U);
    EXPECT_TRUE(client->frames().empty());  // self-test replies go to the tester only
}

class IntercoreLinkShutdown : public IntercoreLink, public ::testing::WithParamInterface<bool> {};

TEST_P(IntercoreLinkShutdown, EndsWithoutTheGateAndLogsNoCancellation)
{
    // False stands for a board on which the channels do not exist.
    const bool channels_exist = GetParam();
    if (!channels_exist) {
        // SetUp has already connected a bus with channels; it is replaced before open() looks for
        // them.
        bus.reset();
        bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(
            simulator, std::vector<vq::stm32mp1::sim::rpmsg_channel>{});
        simulator.connect(*bus);
    }
    const vq::stm32mp1::testing::sleep_recorder sleeps(board().calls());  // endpoint searches give up at once
    open();
    start();
    if (channels_exist) {
        // With four frames sent, start-up has got as far as it can without the gate. Without
        // channels no frame can be awaited, so a short pause has to do.
        ASSERT_TRUE(simulator.wait_for_control_frames(4, 5s));
    } else {
        std::this_thread::sleep_for(100ms);
    }

    // A start-up job left waiting for the gate would never end: the generous
    // bound only turns such a hang into a quick failure on a loaded machine.
    const auto began = std::chrono::steady_clock::now();
    shut_down();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s);
    EXPECT_FALSE(midi_thread_exists());
    EXPECT_EQ(lines_containing("Operation canceled"), 0U);
    // Checked for open channels alone: ending the threads must not look like a failed read.
    if (channels_exist) {
        EXPECT_EQ(lines_containing("read error"), 0U);
    }
}

// Names the two runs "open" and "missing" in the test output instead of by index.
INSTANTIATE_TEST_SUITE_P(Channels, IntercoreLinkShutdown, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "open" : "missing"; });

}  // namespace
}  // namespace vq::odr::renderer
