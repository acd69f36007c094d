/*
 * Exercises the writer and both readers end to end. A test scripts the peer or the bus, starts the
 * program, feeds or drains the pipes, and waits for the exit status or stops the loop; most
 * results are then read from the log, the peer's messages and the consumed buffers. The test and
 * the program's thread share the io_context, the output stream and the recorded sleeps, the last
 * under a mutex. An opened endpoint first sends a kickoff message, so readers are fed only after
 * it has arrived, and it is left out of the Sync IN data.
 */
#include "diagnostics/bulk_pipe_validator/bulk_pipe_validator.hpp"
#include "diagnostics/bulk_pipe_validator/command_line.hpp"
#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"

#include "board/rpmsg/testing/simulated_bus_test.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The program runs through its entry, as main calls it, on a thread of the
// test against the simulated rpmsg bus and shared buffers; the scripted
// coprocessor peer plays the computer's test program on the other end.
namespace vq::diagnostics {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::SizeIs;
using bytes = std::vector<std::byte>;

// Carries both directions: the bus sends Sync OUT on it, and the peer collects Sync IN from it.
constexpr const char* odr = "rpmsg-vq-odr";

// `count` values of the test stream from `first`.
bytes iota_bytes(std::uint32_t first, std::size_t count)
{
    bytes stream(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        // For example, iota_bytes(3, 1) gives the four bytes 3, 0, 0, 0.
        store_little_endian(first + static_cast<std::uint32_t>(i), stream.data() + i * 4);
    }
    return stream;
}

class BulkPipeValidatorProgram : public stm32mp1::testing::simulated_bus_test {
protected:
    void SetUp() override
    {
        simulated_bus_test::SetUp();
        // Called on the thread that sleeps, hence the lock. Returning 0 reports a completed sleep,
        // so the caller has no remaining time to wait for.
        board().calls().on_nanosleep = [this](const timespec* duration, timespec*) {
            const auto slept = std::chrono::seconds(duration->tv_sec) + std::chrono::nanoseconds(duration->tv_nsec);
            std::lock_guard lock(sleeps_mutex);
            sleeps.push_back(slept);
            if (computer_reading) {
                std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(slept, 1ms));
            }
            return 0;
        };
        // The level belongs to the process-wide logger and a verbose run lets trace lines through,
        // so each test sets it anew.
        spdlog::set_level(spdlog::level::info);  // the logger's level when SPDLOG_LEVEL is not set
    }
    void TearDown() override
    {
        // The future is still valid only when a test left early, for instance through a failed
        // ASSERT. The program then has to end before the hook and the simulated board it uses are
        // taken down.
        if (running.valid()) {
            context.stop();
            running.wait();
        }
        board().calls().on_nanosleep = nullptr;
        simulated_bus_test::TearDown();
    }

    void start(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "vq-bulk-pipe-validator");
        // The async policy gives the program a thread of its own. The argument list is copied into
        // the task, as start() returns while the program may still be reading it.
        running = std::async(std::launch::async,
                             [this, arguments] { return run_bulk_pipe_validator(context, arguments, out); });
    }
    // The exit status of a program that ends by itself.
    int exit_status()
    {
        // The limit turns a reader that does not end into a failed test: the stop lets its run()
        // return, and get() below can finish.
        if (running.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the program did not end";
            context.stop();
        }
        return running.get();
    }
    // Ends a reader, which would otherwise run until it is killed.
    int stop()
    {
        // A stop that comes before the program reaches run() counts as well, because run() returns
        // at once on a stopped context.
        context.stop();
        return running.get();
    }
    // A coprocessor that announces no channel: no endpoint can be created.
    void coprocessor_without_channels()
    {
        // Destroys the old bus before the new one is built; a plain assignment would construct the
        // second while the first still exists.
        bus.reset();
        bus = std::make_unique<stm32mp1::sim::simulated_rpmsg_bus>(peer, std::vector<stm32mp1::sim::rpmsg_channel>{});
        // With nobody reading there is nothing to drain, so the sleeps between attempts to find a
        // channel need not take real time.
        computer_reading = false;
    }
    // The computer stops reading Sync IN: the channel fills up and stays full.
    void stop_reading()
    {
        // Draining ends first and only then do sleeps return at once, so the writer meets a full
        // channel and runs through its thousands of retries quickly.
        bus->set_draining(odr, false);
        computer_reading = false;
    }
    std::vector<std::chrono::nanoseconds> recorded_sleeps()
    {
        // The copy is made under the lock, as the program's thread may still be appending.
        std::lock_guard lock(sleeps_mutex);
        return sleeps;
    }
    // Waits for the kickoff message of the program's endpoint.
    bool endpoint_open() { return peer.wait_for_messages(odr, 1, 10s); }
    // What arrived on Sync IN after the kickoff.
    std::vector<bytes> sync_in_messages() const
    {
        auto messages = peer.messages(odr);
        // The first message is the kickoff; the test for an empty list keeps begin() + 1 from
        // passing the end.
        return {messages.begin() + (messages.empty() ? 0 : 1), messages.end()};
    }
    // Joins the messages, since a long block arrives in several of them and their borders say
    // nothing about the stream.
    bytes sync_in_bytes() const
    {
        bytes joined;
        for (const auto& message : sync_in_messages()) {
            joined.insert(joined.end(), message.begin(), message.end());
        }
        return joined;
    }
    // Captured lines begin with their level, so a prefix such as "info: writing" selects level and
    // text together; the order of the log is kept.
    std::vector<std::string> lines_starting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : log.lines()) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }

    // Sleeps through the OS seam are recorded. While the computer reads they
    // pass for real, at most 1 ms each, so that it can drain the channel
    // whatever the machine's load; then at once.
    std::mutex sleeps_mutex;
    std::vector<std::chrono::nanoseconds> sleeps;
    // Atomic because the sleep hook reads it on the program's thread while the test or the peer's
    // script may change it.
    std::atomic<bool> computer_reading = true;
    boost::asio::io_context context;
    std::ostringstream out;
    // Declared last so that it is destroyed first: the future of std::async waits for its task in
    // the destructor, while the context and the stream the program uses still exist. Fetching the
    // result makes it invalid, which tells TearDown that nothing is left to end.
    std::future<int> running;
};

// The writer, until the computer stops reading and the channel stays full.
struct writer_case {
    const char* name;
    std::vector<const char*> arguments;
    // The limits that `arguments` ask for; the test draws its expected lengths from them, so the
    // two must agree.
    std::uint32_t minimum = 1;
    std::uint32_t maximum = 128;
    bool verbose = false;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes of the case.
void PrintTo(const writer_case& c, std::ostream* out)
{
    *out << c.name;
}

class SyncInWriter : public BulkPipeValidatorProgram, public ::testing::WithParamInterface<writer_case> {};

TEST_P(SyncInWriter, WritesTheStreamInBlocksOfTheDrawnLengthsUntilAWriteFails)
{
    const writer_case& c = GetParam();
    // A default-seeded engine and the library's distribution predict the writer's lengths. With
    // the limits 1 and 128 the first is 105, so the first expected line is "info: writing 420
    // bytes".
    std::mt19937 engine;
    std::uniform_int_distribution<std::uint32_t> lengths(c.minimum, c.maximum);
    std::vector<std::string> expected_lines;
    std::size_t expected_bytes = 0;
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t length = lengths(engine);
        expected_lines.push_back(c.verbose ? fmt::format("trace: writing {} bytes: ", 4 * length)
                                           : fmt::format("info: writing {} bytes", 4 * length));
        expected_bytes += 4 * length;
    }
    // The computer reads the first ten blocks, then no more.
    std::size_t received = 0;
    peer.answer(odr, [&](auto&, std::span<const std::byte> message) {
        received += message.size();
        // Counts bytes rather than messages, because a long block may take several messages and an
        // empty one takes none. The 2 is the length of the kickoff.
        if (received >= expected_bytes + 2) {  // the kickoff too
            stop_reading();
        }
    });

    // The peer's script is in place before the program starts, so no early message goes uncounted.
    start(c.arguments);
    EXPECT_EQ(exit_status(), EAGAIN);

    EXPECT_EQ(log.lines().front(), "info: Sending byte sequence to SYNC IN pipe");
    const auto written = lines_starting(c.verbose ? "trace: writing" : "info: writing");
    // The writer logs a block before writing it, so the block whose write fails has a line as
    // well, beyond the ten that were read.
    ASSERT_GT(written.size(), 10U);
    EXPECT_EQ(std::vector(written.begin(), written.begin() + 10), expected_lines);
    // Verbose replaces the info line by the trace line; a block must not be logged at both levels.
    EXPECT_EQ(lines_starting(c.verbose ? "info: writing" : "trace: writing"), std::vector<std::string>{});

    const bytes stream = sync_in_bytes();
    // The failing write may have delivered part of its block, so the total is known only by its
    // lower bound. Whatever got through must end at a whole value and be the stream from 0 without
    // a gap.
    ASSERT_GE(stream.size(), expected_bytes);
    ASSERT_EQ(stream.size() % 4, 0U);
    EXPECT_EQ(stream, iota_bytes(0, stream.size() / 4));
    EXPECT_THAT(sync_in_messages(), Each(Not(SizeIs(0))));  // empty blocks are written as nothing

    // A channel that stays full ends the writer after a bounded back-off.
    EXPECT_TRUE(log.contains("critical: rpmsg_write: write failed due to excessive timeouts"));
    EXPECT_TRUE(log.contains("critical: validate sync in: write failed Resource temporarily unavailable (11)"));
    const auto slept = recorded_sleeps();
    // One pause before writing and 5001 retries; earlier waits for room in the channel may add
    // more.
    ASSERT_GE(slept.size(), 1U + 5001U);
    EXPECT_EQ(slept.front(), 1s);  // the computer's time to start reading
    // The last piece was given up after 5001 retries, the last 4991 after 5 ms each.
    EXPECT_THAT(std::vector(slept.end() - 4991, slept.end()), Each(5ms));
}

// FourValues fixes each block at 16 bytes, EmptyBlocks draws 0 or 1 value so that some blocks are
// empty, and Verbose moves the lines to trace level. The numbers after the arguments repeat their
// limits; Defaults relies on 1 and 128 from the struct.
INSTANTIATE_TEST_SUITE_P(
    Limits, SyncInWriter,
    ::testing::Values(writer_case{"Defaults", {"--validate-sync-in"}},
                      writer_case{"FourValues", {"--validate-sync-in", "--min-transfer-size", "4", "-m", "4"}, 4, 4},
                      writer_case{"EmptyBlocks", {"--validate-sync-in", "--min-transfer-size", "0", "-m", "1"}, 0, 1},
                      writer_case{"Verbose", {"--validate-sync-in", "-v", "-m", "3"}, 1, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkPipeValidatorProgram, TheFirstBlockOfFourValuesIsZeroToThree)
{
    int messages_seen = 0;
    peer.answer(odr, [&](auto&, std::span<const std::byte>) {
        // A block of 16 bytes fits one message, so counting messages is enough here.
        if (++messages_seen == 2) {  // the kickoff and the first block
            stop_reading();
        }
    });
    start({"--validate-sync-in", "--min-transfer-size", "4", "--max-transfer-size", "4"});
    EXPECT_EQ(exit_status(), EAGAIN);
    const auto messages = sync_in_messages();
    ASSERT_FALSE(messages.empty());
    const std::array<std::uint8_t, 16> first{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_THAT(messages.front(), SizeIs(16));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::to_integer<std::uint8_t>(messages.front()[i]), first[i]) << i;
    }
}

TEST_F(BulkPipeValidatorProgram, AWriterWithoutEndpointEndsWithTheWriteError)
{
    coprocessor_without_channels();
    start({"--validate-sync-in"});
    // The failure to open is only logged and the writer goes on to its first write, whose EBADF
    // becomes the exit status.
    EXPECT_EQ(exit_status(), EBADF);
    EXPECT_TRUE(log.contains("error: cannot create endpoint No such device or address"));
    EXPECT_TRUE(log.contains("critical: validate sync in: write failed Bad file descriptor (9)"));
}

// The Sync OUT reader checking what the computer sends.
struct sync_out_case {
    const char* name;
    std::vector<const char*> arguments;
    // Sent in turn, one message each; only the last one may hold the break, since the reader ends
    // there and would not log later ones.
    std::vector<bytes> blocks;
    std::vector<std::string> received;  // the info lines of the blocks
    // The one line expected from the validator, first the value received and then the value due.
    std::string out_of_sync;
    bool dumps = false;  // the blocks are dumped at trace level
};

void PrintTo(const sync_out_case& c, std::ostream* out)
{
    *out << c.name;
}

class SyncOutReader : public BulkPipeValidatorProgram, public ::testing::WithParamInterface<sync_out_case> {};

TEST_P(SyncOutReader, ChecksTheStreamAcrossBlocksAndEndsAtTheFirstValueOutOfSequence)
{
    const sync_out_case& c = GetParam();
    start(c.arguments);
    // The program creates its endpoint on its own thread, so a block sent without this wait could
    // find no receiver.
    ASSERT_TRUE(endpoint_open());
    for (const auto& block : c.blocks) {
        ASSERT_TRUE(bus->send(odr, block));
    }
    EXPECT_EQ(exit_status(), exit_out_of_sync);

    EXPECT_EQ(log.lines().front(), "info: validating SYNC OUT pipe");
    EXPECT_EQ(lines_starting("info: received bytes"), c.received);
    EXPECT_EQ(lines_starting("critical: iota"), std::vector<std::string>{c.out_of_sync});
    EXPECT_TRUE(log.contains("critical: validating range: "));
    // There is one dump for each block in a verbose run and none otherwise.
    EXPECT_EQ(lines_starting("trace: received: ").size(), c.dumps ? c.blocks.size() : 0U);
    EXPECT_TRUE(out.str().empty());
}

// Copies the bytes from `begin` up to but not including `end`; begin <= end <= stream.size() must
// hold.
bytes slice(const bytes& stream, std::size_t begin, std::size_t end)
{
    return {stream.begin() + static_cast<std::ptrdiff_t>(begin), stream.begin() + static_cast<std::ptrdiff_t>(end)};
}

// In the first case the 8 bytes of the values 0 and 1 are cut after 6, so the value 1 arrives in
// two halves and must be put together again; 2 is due next, and 3 breaks the stream. In the second
// case the very first value is wrong, because a stream has to begin at 0.
INSTANTIATE_TEST_SUITE_P(
    Streams, SyncOutReader,
    ::testing::Values(
        sync_out_case{"ValueSplitAcrossBlocks",
                      {"--sync-pipe"},
                      {slice(iota_bytes(0, 2), 0, 6), slice(iota_bytes(0, 2), 6, 8), iota_bytes(3, 1)},
                      {"info: received bytes: 6", "info: received bytes: 2", "info: received bytes: 4"},
                      "critical: iota_receive_validator out of sync: 3, but 2 expected"},
        sync_out_case{"StreamStartingAtOne",
                      {"--sync-pipe", "--verbose"},
                      {iota_bytes(1, 3)},
                      {"info: received bytes: 12"},
                      "critical: iota_receive_validator out of sync: 1, but 0 expected",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulkPipeValidatorProgram, SyncOutEchoReturnsEveryByteUnchanged)
{
    start({"--sync-pipe", "--echo"});
    ASSERT_TRUE(endpoint_open());
    // None of these blocks would pass as the test stream: 7 bytes do not even make whole values,
    // and the last block starts at 5. Echoing must not look at the content.
    const std::vector<bytes> blocks{stm32mp1::testing::pattern(7, 1), stm32mp1::testing::pattern(496, 2),
                                    iota_bytes(5, 25)};
    for (const auto& block : blocks) {
        ASSERT_TRUE(bus->send(odr, block));
    }
    // The kickoff and one echo for each block. Waiting for them before the stop matters, as a
    // stopped loop handles no further reads.
    ASSERT_TRUE(peer.wait_for_messages(odr, 1 + blocks.size(), 10s));
    EXPECT_EQ(stop(), 0);
    // Compared message by message, so the borders between blocks must survive the echo as well.
    EXPECT_EQ(sync_in_messages(), blocks);
    EXPECT_EQ(log.lines().front(), "info: echoing SYNC OUT pipe");
    EXPECT_THAT(lines_starting("info: echoed reply"),
                ElementsAre("info: echoed reply: 7 bytes", "info: echoed reply: 496 bytes",
                            "info: echoed reply: 100 bytes"));
}

TEST_F(BulkPipeValidatorProgram, ASyncOutReaderWithoutEndpointEndsInsteadOfFailingEveryRead)
{
    coprocessor_without_channels();
    start({"--sync-pipe"});
    EXPECT_EQ(exit_status(), exit_pipe_unavailable);
    EXPECT_TRUE(log.contains("critical: cannot read the SYNC OUT pipe: the endpoint is not open"));
    // The endpoint is checked before the first read, so not even one read may have failed.
    EXPECT_FALSE(log.contains("read error"));
}

TEST_F(BulkPipeValidatorProgram, AMachineWithoutTheBusLogsEachSearchInTwoLines)
{
    bus.reset();
    std::filesystem::remove_all(os::board_path("/sys/bus/rpmsg"));
    computer_reading = false;
    start({"--sync-pipe"});
    EXPECT_EQ(exit_status(), exit_pipe_unavailable);
    const auto lines = log.lines();
    // Counts the lines that contain the text, not its occurrences.
    const auto count = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // One search for the channel's own control device, and one before it for
    // the shared one where the kernel has it.
    const auto searches = count("(failed 100 times)");
    EXPECT_THAT(searches, ::testing::AnyOf(1, 2));
    // However often a search tries, it may leave only two lines of this kind, so the number
    // expected follows from the number of searches.
    EXPECT_EQ(count("error: cannot open "), 2 * searches);
    EXPECT_LE(lines.size(), 10U) << ::testing::PrintToString(lines);
}

TEST_F(BulkPipeValidatorProgram, AsyncOutIsCheckedInEveryBufferInTurnAndEachIsHandedBack)
{
    // Buffers 0 ... 127 and 0 again, cut anywhere within the values, then one
    // value out of sequence in buffer 1.
    std::vector<std::size_t> sizes;
    std::size_t total = 0;
    for (std::size_t k = 0; k < 129; ++k) {
        // Gives lengths from 1 to 3000: k = 0 gives 1, k = 1 gives 132, k = 22 gives 2883, and k =
        // 23 wraps round to 14. The very first value is thus already cut after one byte.
        sizes.push_back(1 + (k * 131) % 3000);
        total += sizes.back();
    }
    // Lengthens the last block by 0 to 3 bytes so that the stream ends at a whole value: a
    // remainder of 3 adds 1, and the outer modulo turns a remainder of 0 into 0 rather than 4. The
    // block has to be changed before `total`, as both lines work from the old sum.
    sizes.back() += (4 - total % 4) % 4;
    total += (4 - total % 4) % 4;
    const bytes stream = iota_bytes(0, total / 4);
    const auto next_value = static_cast<std::uint32_t>(total / 4);

    start({});
    ASSERT_TRUE(endpoint_open());
    bus->fail_next_size_request(EIO);  // read again, not skipped
    std::size_t offset = 0;
    for (const auto size : sizes) {
        ASSERT_TRUE(bus->fill_shared_buffer(slice(stream, offset, offset + size), 10s)) << offset;
        offset += size;
    }
    // Leaves out exactly one value, so the block is well formed and only its place in the sequence
    // is wrong.
    ASSERT_TRUE(bus->fill_shared_buffer(iota_bytes(next_value + 1, 1), 10s));
    EXPECT_EQ(exit_status(), exit_out_of_sync);

    EXPECT_EQ(log.lines().front(), "info: validating ASYNC OUT pipe");
    EXPECT_EQ(lines_starting("error: read error"), std::vector<std::string>{"error: read error: Input/output error (5)"});
    // 129 good blocks and the bad one; the failed size request adds no line here, as it delivered
    // no block.
    EXPECT_THAT(lines_starting("info: received bytes"), SizeIs(130));
    // The values are printed in hexadecimal, which the single-digit cases of the Sync OUT test
    // cannot show.
    EXPECT_EQ(lines_starting("critical: iota"),
              std::vector<std::string>{fmt::format("critical: iota_receive_validator out of sync: {:x}, but {:x} expected",
                                                   next_value + 1, next_value)});
    std::vector<int> handed_back;
    // Blocks 128 and 129 use the buffers 0 and 1 a second time. The last is handed back too,
    // although its content ended the loop.
    for (int k = 0; k < 130; ++k) {
        handed_back.push_back(k % 128);
    }
    EXPECT_EQ(bus->consumed_buffers(), handed_back);
}

TEST_F(BulkPipeValidatorProgram, AsyncOutEchoGoesBackOnSyncIn)
{
    start({"--echo"});
    ASSERT_TRUE(endpoint_open());
    const bytes first = stm32mp1::testing::pattern(100, 3);
    const bytes second = stm32mp1::testing::pattern(700, 4);
    ASSERT_TRUE(bus->fill_shared_buffer(first, 10s));
    ASSERT_TRUE(bus->fill_shared_buffer(second, 10s));
    // The kickoff, one message for the 100 bytes and two for the 700, which do not fit into one.
    ASSERT_TRUE(peer.wait_for_messages(odr, 1 + 3, 10s));
    EXPECT_EQ(stop(), 0);

    bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sync_in_bytes(), expected);
    EXPECT_EQ(log.lines().front(), "info: echoing ASYNC OUT pipe");
    EXPECT_THAT(bus->consumed_buffers(), ElementsAre(0, 1));
}

TEST_F(BulkPipeValidatorProgram, SharedBuffersThatCannotBeSetUpEndTheAsyncReader)
{
    // Makes the constructor of the pipe throw, which the reader turns into its exit status.
    board().calls().fail("eventfd", EMFILE);
    start({});
    EXPECT_EQ(exit_status(), exit_pipe_unavailable);
    EXPECT_TRUE(log.contains("error: cannot create eventfd: Too many open files"));
    EXPECT_TRUE(log.contains("critical: cannot read the ASYNC OUT pipe: indirect_pipe construction error"));
    // The buffers are set up before the endpoint is opened, so the coprocessor must not have seen
    // one.
    EXPECT_THAT(peer.created_endpoints(), ElementsAre());
}

}  // namespace
}  // namespace vq::diagnostics
