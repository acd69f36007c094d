/*
 * Feeds control_frame_joiner streams cut at chosen places and checks which frames come out, in
 * what order and whether they were handed on in place. The fixture copies each frame as it
 * arrives, since its bytes last only for the call. One joiner serves a whole test, so bytes left
 * by one feed meet the next.
 */
#include "board/control/control_frames.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using bytes = std::vector<std::byte>;

bytes control_frame(std::uint32_t command, std::size_t payload_size, std::uint8_t fill = 0xA5)
{
    bytes frame(control_frame_header_size + payload_size, std::byte{fill});
    const auto length = static_cast<std::uint32_t>(frame.size());
    // Copied in host byte order, which equals the frame format on a little-endian machine.
    std::memcpy(frame.data(), &length, 4);
    std::memcpy(frame.data() + 4, &command, 4);
    return frame;
}

bytes joined(std::initializer_list<bytes> parts)
{
    bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class ControlFrameJoiner : public ::testing::Test {
protected:
    // Feeds the messages cut from `stream` at `cuts`.
    void feed(const bytes& stream, std::initializer_list<std::size_t> cuts)
    {
        // Cuts are ascending offsets into the whole stream: 2 and 3 give messages of 2 bytes, 1
        // byte and the rest.
        std::size_t from = 0;
        for (std::size_t to : cuts) {
            add(std::span(stream).subspan(from, to - from));
            from = to;
        }
        add(std::span(stream).subspan(from));
    }
    void add(std::span<const std::byte> message)
    {
        joiner.add_message(message, [&](std::span<const std::byte> frame) {
            frames.emplace_back(frame.begin(), frame.end());
            // A frame gathered in the joiner's own buffer lies outside the message and gives
            // false.
            in_place.push_back(frame.data() >= message.data() && frame.data() < message.data() + message.size());
        });
    }

    vq::testing::log_capture log;
    control_frame_joiner joiner;
    std::vector<bytes> frames;
    std::vector<bool> in_place;
};

TEST_F(ControlFrameJoiner, AFrameInOneMessageIsHandedOnInPlace)
{
    const bytes reply = control_frame(2, 12);
    feed(reply, {});
    EXPECT_THAT(frames, ElementsAre(reply));
    EXPECT_THAT(in_place, ElementsAre(true));
    EXPECT_EQ(control_frame_command(frames[0]), 2U);
    EXPECT_EQ(control_frame_length(frames[0]), 20U);
}

TEST_F(ControlFrameJoiner, FramesAreJoinedAndSplitByTheirLength)
{
    const bytes large = control_frame(3, 520, 0x11);
    const bytes small = control_frame(2, 12, 0x22);
    const bytes tiny = control_frame(5, 0);
    // The frames end at 528, 548, 556 and 576. Only the tiny one, 548 to 556, lies whole in a
    // message, the one from 540 to 560.
    const bytes stream = joined({large, small, tiny, small});
    // Cuts inside a length word, at a frame boundary and inside payloads.
    feed(stream, {2, 3, 496, 528, 540, 560});
    EXPECT_THAT(frames, ElementsAre(large, small, tiny, small));
    EXPECT_THAT(in_place, ElementsAre(false, false, true, false));
    EXPECT_EQ(joiner.pending(), 0U);
}

TEST_F(ControlFrameJoiner, ALengthThatCannotBeAFrameDropsTheRestOfItsMessage)
{
    for (const std::uint32_t length : {0U, 7U, 1025U, 0xFFFFFFFFU}) {
        bytes bad = control_frame(1, 20);
        std::memcpy(bad.data(), &length, 4);
        feed(bad, {});
        // Split after 2 bytes, the bad length is found only while gathering, so this takes the
        // joiner's other path. Both log 28 bytes: the whole message, or 4 gathered plus 24 left.
        feed(joined({bytes(bad.begin(), bad.begin() + 2)}), {});
        feed(joined({bytes(bad.begin() + 2, bad.end())}), {});
        EXPECT_EQ(joiner.pending(), 0U) << length;
    }
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(log.contains("error: control_frame_joiner: frame length 1025 out of range, 28 bytes dropped"));

    // Nothing of the dropped messages may remain, or this frame would be read from the wrong
    // offset.
    const bytes good = control_frame(4, 0);
    feed(good, {});
    EXPECT_THAT(frames, ElementsAre(good));
}

}  // namespace
}  // namespace vq::odr::renderer
