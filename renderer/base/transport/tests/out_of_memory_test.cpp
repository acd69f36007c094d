// Runs in a program of its own: the global allocation functions below refuse
// every request of 64 MiB or more, as a board short of memory would.
#include "base/transport/stream_parser.hpp"
#include "base/testing/log_capture.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// The parser asks for this much only after several doublings of its buffer, so a large frame is
// first stored for a while and then refused midway.
constexpr std::size_t refused_size = 64u << 20;

void* allocate(std::size_t size)
{
    if (size >= refused_size) {
        throw std::bad_alloc();
    }
    // malloc may return null for a size of zero, which would look like exhausted memory here, so
    // at least one byte is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// These replace the allocation functions for the whole program. Every delete form uses std::free
// because allocate takes its storage from std::malloc.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vq::odr::transport;
using namespace vq::odr::transport::testing;
using strings = std::vector<std::string>;

class collecting : public stream_parser {
public:
    void feed(const std::string& chunk) { parse(bytes_of(chunk), chunk.size()); }
    strings payloads;

protected:
    void on_message(const std::byte* data, std::size_t size) override { payloads.push_back(text_of(data, size)); }
};

TEST(StreamParserOutOfMemory, AFrameThatCannotBeBufferedIsSkippedAndTheStreamStaysInStep)
{
    vq::testing::log_capture log;
    collecting parser;
    // 100 MiB is below max_frame_length, so the length word is accepted, yet above refused_size,
    // so the whole payload can never be buffered.
    constexpr std::uint32_t huge = 100u << 20;
    const std::string length{static_cast<char>(huge & 0xFF), static_cast<char>((huge >> 8) & 0xFF),
                             static_cast<char>((huge >> 16) & 0xFF), static_cast<char>(huge >> 24)};
    const std::string piece(1u << 20, 'x');

    parser.feed(frame("before") + length + piece.substr(0, 100));
    // The first 100 payload bytes are already sent, so 99 full pieces follow and the last is
    // 1048476 bytes long. The next frame is joined to it, so it is found only if the skipped bytes
    // were counted exactly.
    for (std::size_t sent = 100; sent < huge; sent += piece.size()) {
        const std::size_t rest = huge - sent;
        parser.feed(rest < piece.size() ? piece.substr(0, rest) + frame("after") : piece);
    }

    EXPECT_EQ(parser.payloads, (strings{"before", "after"}));
    EXPECT_FALSE(parser.frame_in_progress());
    // One line although many chunks follow the failure: once the frame is being skipped, store
    // only counts and does not try to allocate again.
    EXPECT_EQ(log.lines(), strings{"error: stream_parser: a frame of 104857600 bytes cannot be buffered "
                                   "(std::bad_alloc), it is skipped"});
}

}  // namespace
