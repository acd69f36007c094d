/*
 * Feeds whole SysEx7 streams straight into the source, with no bus or thread, to pin down the size
 * limit on both sides.
 */
#include "board/midi/intercore_midi_source.hpp"

#include "base/midi/sysex7_conversion.hpp"
#include "base/testing/log_capture.hpp"
#include "board/io/testing/recording_io_mediator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// The stream bytes of a sysex7 message of `group`.
std::vector<std::uint8_t> sysex7_stream(std::uint8_t group, const midi::sysex7& message)
{
    std::vector<std::uint8_t> bytes;
    vq::midi_support::for_each_sysex7_packet(group, message, [&](const midi::universal_packet& packet) {
        // The packet is written into the tail that the resize has just added, behind the earlier
        // packets.
        const std::size_t end = bytes.size();
        bytes.resize(end + vq::midi_support::packet_byte_size(packet));
        vq::midi_support::write_packet_bytes(packet, std::span(bytes).subspan(end));
    });
    return bytes;
}

TEST(IntercoreMidiSource, ASysexLongerThan64KiBIsDroppedAndLoggedOnce)
{
    vq::testing::log_capture log;
    auto mediator = std::make_shared<testing::recording_io_mediator>();
    intercore_midi_source source(mediator);
    // The limit is inclusive and counts the data without the manufacturer: 65536 data bytes pass
    // and 65537 are dropped. The fill values 1 and 2 tell the messages apart.
    const midi::sysex7 longest{0x00002109, std::vector<std::uint8_t>(intercore_midi_source::sysex7_maximum_size, 1)};
    const midi::sysex7 too_long{0x00002109, std::vector<std::uint8_t>(intercore_midi_source::sysex7_maximum_size + 1, 2)};

    // The oversized message goes first and in the same group, so the second one also shows that
    // the assembler recovers after a drop.
    source.receive(sysex7_stream(1, too_long));
    source.receive(sysex7_stream(1, longest));

    EXPECT_THAT(mediator->sysex7_messages(), ElementsAre(testing::recording_io_mediator::sysex7_input{1, longest}));
    EXPECT_THAT(log.lines(),
                ElementsAre("warning: IntercoreMIDISource: sysex of group 1 longer than 65536 bytes dropped"));
}

}  // namespace
}  // namespace vq::odr::renderer
