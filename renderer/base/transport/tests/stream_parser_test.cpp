/*
 * Drives stream_parser with chunks cut in many ways and compares the payloads, hook calls, buffer
 * capacity and log lines with what is expected. recording_parser stands at the centre: feed passes
 * a chunk to parse, and the overridden virtuals note what the parser calls, in order. The helpers
 * build a stream from payloads with frame and slice it with cut. Tests that provoke errors hold a
 * log_capture while they feed, and compare its lines at the end.
 */
#include "base/transport/stream_parser.hpp"
#include "base/testing/log_capture.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::transport;
using namespace vq::odr::transport::testing;
using strings = std::vector<std::string>;

// Records every payload and hook; knows the chunk being parsed, so that it can
// tell a payload delivered straight from the chunk from one that was copied.
class recording_parser : public stream_parser {
public:
    void feed(const std::string& chunk)
    {
        // Set only while parse runs, so on_message can compare its data pointer with the bounds of
        // this chunk.
        chunk_ = &chunk;
        parse(bytes_of(chunk), chunk.size());
        chunk_ = nullptr;
    }

    strings payloads;
    strings events;
    // No test sends this payload, so nothing throws unless a test changes it.
    std::string throw_on = "-";

protected:
    void on_message(const std::byte* data, std::size_t size) override
    {
        const auto* first = reinterpret_cast<const char*>(data);
        // The end of the chunk counts as inside, so that an empty payload delivered at the very
        // end would still be seen as coming from the chunk.
        const bool in_chunk = chunk_ != nullptr && first >= chunk_->data() && first <= chunk_->data() + chunk_->size();
        payloads.push_back(text_of(data, size));
        events.push_back(in_chunk ? "from chunk" : "from buffer");
        // Thrown after recording, so a payload that the parser logs as dropped still shows up in
        // payloads and events.
        if (payloads.back() == throw_on) {
            throw std::runtime_error("listener failed");
        }
    }
    void on_frame_started() override { events.push_back("started"); }
    void on_frame_continued() override { events.push_back("continued"); }
    void on_frame_completed() override { events.push_back("completed"); }

private:
    const std::string* chunk_ = nullptr;
};

// Mixes cases that could upset the framing: empty payloads alone and in a row, bytes that are not
// text, and four zero bytes that look like the length word of an empty frame. That last one needs
// its explicit size, as a plain literal would end at the first zero.
strings all_payloads()
{
    return {"\x81\xa1" "a\x01", "", std::string(1, '\xc0'), std::string(300, 'p'), "", "",
            std::string(1000, 'q'), std::string("\x00\x00\x00\x00", 4), "last"};
}

std::string stream_of(const strings& payloads)
{
    std::string stream;
    for (const auto& p : payloads) {
        stream += frame(p);
    }
    return stream;
}

// Cuts `stream` at the given chunk sizes, repeated until the stream ends.
strings cut(const std::string& stream, const std::vector<std::size_t>& sizes)
{
    strings chunks;
    for (std::size_t offset = 0, i = 0; offset < stream.size(); ++i) {
        // A size of zero gives an empty chunk and does not advance, so at least one size must be
        // positive or the loop never ends. substr shortens the last chunk to what is left.
        const std::size_t size = sizes[i % sizes.size()];
        chunks.push_back(stream.substr(offset, size));
        offset += size;
    }
    return chunks;
}

TEST(StreamParser, EveryCuttingOfTheStreamGivesTheSamePayloads)
{
    const strings payloads = all_payloads();
    const std::string stream = stream_of(payloads);

    std::vector<strings> cuttings = {
        cut(stream, {1}),
        cut(stream, {2, 3}),
        cut(stream, {7}),
        cut(stream, {496}),
        cut(stream, {stream.size()}),
        cut(stream, {0, 5, 0, 11}),
    };
    strings exact;
    for (const auto& p : payloads) {
        exact.push_back(frame(p));
    }
    cuttings.push_back(exact);
    // For an empty payload this gives a lone length word and then an empty chunk, which is the
    // call that delivers the frame.
    strings header_apart;
    for (const auto& p : payloads) {
        header_apart.push_back(frame(p).substr(0, 4));
        header_apart.push_back(p);
    }
    cuttings.push_back(header_apart);
    // The fixed seed repeats the same random numbers on each run, so a failing cutting can be
    // reproduced by its index.
    std::mt19937 random(1234);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::size_t> sizes;
        for (int j = 0; j < 50; ++j) {
            sizes.push_back(std::uniform_int_distribution<std::size_t>(0, 700)(random));
        }
        // Guarantees progress in cut even if all fifty drawn sizes were zero.
        sizes.push_back(1);
        cuttings.push_back(cut(stream, sizes));
    }

    for (std::size_t i = 0; i < cuttings.size(); ++i) {
        recording_parser parser;
        for (const auto& chunk : cuttings[i]) {
            parser.feed(chunk);
        }
        parser.feed("");  // a trailing zero-length frame is delivered by the next call
        EXPECT_EQ(parser.payloads, payloads) << "cutting " << i;
        EXPECT_FALSE(parser.frame_in_progress());
    }
}

TEST(StreamParser, HooksAndCopiesFollowHowTheFramesArrive)
{
    struct row {
        const char* name;
        strings chunks;
        strings payloads;
        strings events;
    };
    const std::string ab = frame("ab");
    const std::string empty = frame("");
    // Hooks appear only for frames left unfinished at the end of a chunk. A split length word
    // alone does not force a copy: if the whole payload then lies in one chunk, "completed" is
    // followed by "from chunk".
    const row rows[] = {
        {"one frame per chunk", {ab}, {"ab"}, {"from chunk"}},
        {"length one byte at a time", {ab.substr(0, 1), ab.substr(1, 1), ab.substr(2, 1), ab.substr(3, 1), "ab"},
         {"ab"}, {"started", "continued", "continued", "continued", "completed", "from buffer"}},
        {"length split, payload whole", {ab.substr(0, 2), ab.substr(2)}, {"ab"},
         {"started", "completed", "from chunk"}},
        {"two frames in a chunk", {ab + frame("cd")}, {"ab", "cd"}, {"from chunk", "from chunk"}},
        {"frame and a half", {ab + frame("cd").substr(0, 5), "d"}, {"ab", "cd"},
         {"from chunk", "started", "completed", "from buffer"}},
        {"an empty frame alone waits for the next call", {empty}, {}, {"started"}},
        {"then even an empty chunk delivers it", {empty, ""}, {""}, {"started", "completed", "from buffer"}},
        {"an empty frame with more bytes is delivered at once", {empty + ab}, {"", "ab"},
         {"from chunk", "from chunk"}},
        {"an empty chunk with nothing pending", {""}, {}, {}},
    };
    for (const row& r : rows) {
        recording_parser parser;
        for (const auto& chunk : r.chunks) {
            parser.feed(chunk);
        }
        EXPECT_EQ(parser.payloads, r.payloads) << r.name;
        EXPECT_EQ(parser.events, r.events) << r.name;
    }
}

TEST(StreamParser, ALargeFrameGrowsTheBufferWhichTheNextOneReusesUntilItIsReleased)
{
    const std::string payload = [] {
        std::string p(2 << 20, '\0');
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The pattern repeats every 256 bytes, and 496 is not a multiple of that, so a lost,
            // doubled or swapped chunk changes the comparison.
            p[i] = static_cast<char>(i * 7);
        }
        return p;
    }();
    recording_parser parser;
    EXPECT_EQ(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);

    // The stream is 2097164 bytes long, so the last chunk has 76 bytes: the final 68 of the
    // payload and the whole "next" frame. Feeding all but that chunk therefore leaves the large
    // frame unfinished.
    const strings chunks = cut(frame(payload) + frame("next"), {496});
    // The buffer grows as the payload arrives, up to its length and no further.
    parser.feed(chunks.front());
    EXPECT_EQ(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
        parser.feed(chunks[i]);
    }
    // Doubling from 262144 goes through 524288 and 1048576 to 2097152, which is exactly the
    // announced length.
    EXPECT_EQ(parser.buffer_capacity(), payload.size());
    parser.feed(chunks.back());
    ASSERT_EQ(parser.payloads.size(), 2u);
    EXPECT_TRUE(parser.payloads[0] == payload);
    EXPECT_EQ(parser.payloads[1], "next");
    EXPECT_EQ(parser.buffer_capacity(), payload.size());

    // The next large frame fills the same storage; a frame in progress keeps it.
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
        parser.feed(chunks[i]);
        if (i == 0) {
            // Has no effect here, because the frame begun by the first chunk is in progress.
            parser.release_grown_buffer();
        }
    }
    EXPECT_EQ(parser.buffer_capacity(), payload.size());
    parser.feed(chunks.back());
    ASSERT_EQ(parser.payloads.size(), 4u);
    EXPECT_TRUE(parser.payloads[2] == payload);

    // The last chunk ended on a frame boundary, so nothing is in progress and the release takes
    // effect.
    parser.release_grown_buffer();
    EXPECT_EQ(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);
    parser.feed(chunks.front());
    parser.reset();
    EXPECT_EQ(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);
}

TEST(StreamParser, ALengthWordReservesOnlyWhatItsPayloadBrings)
{
    recording_parser parser;
    // 112 MiB lies under the 128 MiB limit, so the parser accepts the length and waits for the
    // payload instead of reporting an error.
    constexpr std::uint32_t claim = 112u << 20;
    const std::string claiming{static_cast<char>(claim & 0xFF), static_cast<char>((claim >> 8) & 0xFF),
                               static_cast<char>((claim >> 16) & 0xFF), static_cast<char>(claim >> 24)};

    parser.feed(claiming + "abc");
    EXPECT_EQ(parser.buffer_capacity(), stream_parser::initial_buffer_capacity);
    // With the three bytes before, 262147 are needed, just over the initial capacity; the buffer
    // doubles to 524288 rather than growing to the claim.
    parser.feed(std::string(stream_parser::initial_buffer_capacity, 'x'));
    EXPECT_EQ(parser.buffer_capacity(), 2 * stream_parser::initial_buffer_capacity);
    EXPECT_TRUE(parser.frame_in_progress());
    EXPECT_TRUE(parser.payloads.empty());
}

TEST(StreamParser, ATooLongLengthDropsTheRestOfItsChunk)
{
    vq::testing::log_capture log;
    recording_parser parser;
    // One byte over the limit. The explicit size is needed because the length word contains zero
    // bytes.
    const std::string too_long("\x01\x00\x00\x08" "garbage", 11);  // 0x08000001 bytes

    parser.feed(frame("ok") + too_long);
    parser.feed(frame("after"));
    parser.feed(too_long.substr(0, 2));
    // The length word is complete only now. The 15 bytes behind it, 7 of garbage and the 8 of the
    // "lost" frame, are dropped together, since the parser cannot tell where a frame begins among
    // them.
    parser.feed(too_long.substr(2) + frame("lost"));
    parser.feed(frame("found"));

    EXPECT_EQ(parser.payloads, (strings{"ok", "after", "found"}));
    EXPECT_EQ(log.lines(),
              (strings{"error: stream_parser: frame length 134217729 exceeds the limit of 134217728 bytes, "
                       "dropping 7 bytes of the chunk",
                       "error: stream_parser: frame length 134217729 exceeds the limit of 134217728 bytes, "
                       "dropping 15 bytes of the chunk"}));
}

TEST(StreamParser, AListenerThatThrowsLosesOnlyItsOwnMessage)
{
    vq::testing::log_capture log;
    recording_parser parser;
    parser.throw_on = "bad";
    const std::string buffered = frame("bad");

    parser.feed(frame("a") + frame("bad") + frame("c"));  // straight from the chunk
    parser.feed(buffered.substr(0, 5));                   // through the buffer
    parser.feed(buffered.substr(5) + frame("d"));

    // Both "bad" payloads are listed because recording_parser notes them before it throws; "c" and
    // "d" show that parsing went on within the same chunk.
    EXPECT_EQ(parser.payloads, (strings{"a", "bad", "c", "bad", "d"}));
    EXPECT_EQ(log.lines(), strings(2, "error: stream_parser: message of 3 bytes dropped: listener failed"));
}

}  // namespace
