/*
 * Runs the MIDI channel against a simulated rpmsg bus, with a real loop thread on the renderer's
 * side. Incoming bytes are sent through the bus and observed in the recording mediator; outgoing
 * messages are collected by the peer. Since the loop runs concurrently, tests wait for an expected
 * count before they compare, and the receiving tests also stop the thread first. Sends are posted
 * to the MIDI thread, where the channel expects them.
 */
#include "board/midi/intercore_midi_io.hpp"

#include "base/asio/worker_thread.hpp"
#include "base/midi/sysex7_packet_writer.hpp"
#include "board/io/testing/recording_io_mediator.hpp"
#include "board/rpmsg/testing/simulated_bus_test.hpp"
#include "vqcore/testing/eventually.hpp"

#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vq::stm32mp1::testing::sizes_of;
using bytes = std::vector<std::byte>;

// The simulated bus and the peer use this shorter name, which is the middle part of
// intercore_midi_io::channel_name.
constexpr const char* midi_channel = "rpmsg-vq-midi";

// The packet's bytes on the channel: each word least significant byte first.
bytes stream_bytes(std::initializer_list<midi::universal_packet> packets)
{
    bytes out;
    for (const auto& packet : packets) {
        for (std::size_t i = 0; i < packet.word_count() * 4; ++i) {
            // Byte i comes from word i / 4, shifted by 8 bits per position: 0x20903C40 becomes 40
            // 3C 90 20.
            out.push_back(static_cast<std::byte>(packet.words[i / 4] >> (8 * (i % 4))));
        }
    }
    return out;
}

// Copies a part of the stream; offset + size must not exceed its length.
bytes slice(const bytes& all, std::size_t offset, std::size_t size)
{
    return {all.begin() + static_cast<std::ptrdiff_t>(offset),
            all.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

const midi::universal_packet one_word{{0x20903C40, 0, 0, 0}};                       // MIDI 1.0 note on
const midi::universal_packet two_words{{0x40903C00, 0xFFFF0000, 0, 0}};             // MIDI 2.0 note on
const midi::universal_packet three_words{{0xB0000001, 0x11223344, 0x55667788, 0}};  // reserved type 0xB
// The shift binds tighter than the or, so the first word is 0xF0020000.
const midi::universal_packet four_words{{0xF0000000 | 0x0002 << 16, 1, 2, 3}};      // stream message

midi::universal_packet sysex7_packet(std::uint8_t group, midi::sysex7_status status,
                                     std::initializer_list<std::uint8_t> data)
{
    return midi::make_sysex7_packet(group, status, std::span(data.begin(), data.size()));
}

class IntercoreMidiIo : public vq::stm32mp1::testing::simulated_bus_test {
protected:
    void TearDown() override
    {
        // The thread stops before the channel is destroyed, so that no handler is running on an
        // object that is going away.
        midi_thread.stop(true);
        channel.reset();
        simulated_bus_test::TearDown();
    }

    void open_channel()
    {
        channel = std::make_unique<intercore_midi_io>(midi_thread.context(), mediator);
        // The endpoint is created and the first read queued before the loop starts, which is the
        // order open() asks for.
        channel->open();
        midi_thread.start_thread(true);
    }
    void send(const bytes& message) { ASSERT_TRUE(bus->send(midi_channel, message)); }
    // Runs `job` on the MIDI thread and waits for it, as the application's
    // MIDI output does.
    void on_midi_thread(const std::function<void()>& job)
    {
        std::promise<void> done;
        // Capturing by reference works because this function does not return until the promise is
        // fulfilled.
        boost::asio::post(midi_thread.context(), [&] {
            job();
            done.set_value();
        });
        done.get_future().get();
    }
    // The messages the renderer wrote on the channel, without the kickoff message.
    std::vector<bytes> written()
    {
        auto messages = peer.messages(midi_channel);
        // Erasing needs at least one message, so callers first wait for the peer's count, which
        // includes the kickoff message.
        messages.erase(messages.begin());
        return messages;
    }
    std::size_t lines_containing(const std::string& text)
    {
        const auto lines = log.lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    asio::worker_thread midi_thread{asio::unsafe_io};
    std::shared_ptr<testing::recording_io_mediator> mediator = std::make_shared<testing::recording_io_mediator>();
    std::unique_ptr<intercore_midi_io> channel;
};

TEST_F(IntercoreMidiIo, PacketsThatStraddleReadsAreDeliveredOnceWholeAndInOrder)
{
    open_channel();
    const bytes stream = stream_bytes({three_words, one_word, two_words});  // 12 + 4 + 8 bytes
    // Five bytes end inside the second word of the first packet; the next seven complete its 12.
    send(slice(stream, 0, 5));
    send(slice(stream, 5, 7));
    // Waiting here shows that a completed packet is delivered without needing any later bytes.
    ASSERT_TRUE(mediator->wait_for_packets(1));
    send(slice(stream, 12, 4 + 2));  // the second packet and 2 bytes of the third
    ASSERT_TRUE(mediator->wait_for_packets(2));
    // The third packet began at offset 16 and two of its bytes are already sent, so the last six
    // start at 18.
    send(slice(stream, 18, 6));

    ASSERT_TRUE(mediator->wait_for_packets(3));
    midi_thread.stop(true);
    EXPECT_THAT(mediator->packets(), ElementsAre(three_words, one_word, two_words));
}

TEST_F(IntercoreMidiIo, SysexOfGroupsZeroAndOneIsAssembledAcrossReads)
{
    open_channel();
    using enum midi::sysex7_status;
    send(stream_bytes({sysex7_packet(1, start, {0x7E, 0x7F, 0x06, 0x01, 0x10, 0x11})}));
    send(stream_bytes({sysex7_packet(1, continue_, {0x12, 0x13, 0x14, 0x15, 0x16, 0x17})}));
    // One bus message carries the end of one group's message and a complete message of the other,
    // so the two groups must not mix.
    send(stream_bytes({sysex7_packet(1, end, {0x18}), sysex7_packet(0, complete, {0x7D, 0x01})}));

    ASSERT_TRUE(mediator->wait_for_sysex7_messages(2));
    midi_thread.stop(true);
    const auto messages = mediator->sysex7_messages();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].group, 1);
    EXPECT_EQ(messages[0].message.manufacturer, midi::universal_non_real_time);
    // The packets carry 6 + 6 + 1 = 13 bytes. The leading 0x7E becomes the manufacturer, which
    // leaves 12 as data.
    EXPECT_THAT(messages[0].message.data,
                ElementsAre(0x7F, 0x06, 0x01, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18));
    EXPECT_EQ(messages[1].group, 0);
    // Assembled packets must not be delivered a second time as ordinary ones.
    EXPECT_THAT(mediator->packets(), IsEmpty());
}

TEST_F(IntercoreMidiIo, SysexOfAnotherGroupIsLoggedPerPacketAndDropped)
{
    open_channel();
    using enum midi::sysex7_status;
    send(stream_bytes({sysex7_packet(2, start, {0x7E, 0x7F, 0x06, 0x01, 0x10, 0x11})}));
    send(stream_bytes(
        {sysex7_packet(2, continue_, {0x12, 0x13, 0x14, 0x15, 0x16, 0x17}), sysex7_packet(2, end, {0x18})}));
    // Dropped packets leave nothing in the mediator to wait for. This packet follows them in the
    // stream, so its arrival proves that they were handled.
    send(stream_bytes({one_word}));  // marks the end

    ASSERT_TRUE(mediator->wait_for_packets(1));
    midi_thread.stop(true);
    EXPECT_EQ(lines_containing("warning: sysex received for unknown group: 2"), 3U);
    EXPECT_THAT(mediator->sysex7_messages(), IsEmpty());
    EXPECT_THAT(mediator->packets(), ElementsAre(one_word));
}

TEST_F(IntercoreMidiIo, Type3PacketsThatAreNotSysex7DataAreOrdinaryPackets)
{
    open_channel();
    // The status byte 0x50 has status 5, above the highest SysEx7 status 3; 0x07 in the next
    // packet has status 0 but a count of 7, above the 6 bytes a packet can hold.
    const midi::universal_packet status_5{{0x30500000, 0, 0, 0}};
    const midi::universal_packet count_7{{0x30070000, 0, 0, 0}};
    send(stream_bytes({status_5, count_7}));

    ASSERT_TRUE(mediator->wait_for_packets(2));
    midi_thread.stop(true);
    EXPECT_THAT(mediator->packets(), ElementsAre(status_5, count_7));
    EXPECT_THAT(mediator->sysex7_messages(), IsEmpty());
}

TEST_F(IntercoreMidiIo, EachSendIsOneWriteInTheStreamForm)
{
    open_channel();
    const std::array<midi::universal_packet, 3> batch{one_word, two_words, four_words};
    // The manufacturer goes out as the single byte 0x43, so five data bytes fill one packet of six
    // and six data bytes need a second packet. The last byte, 0x85, is expected on the channel as
    // 0x05, without its high bit.
    const midi::sysex7 five_bytes{0x00430000, {0x01, 0x02, 0x03, 0x04, 0x85}};
    const midi::sysex7 six_bytes{0x00430000, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
    on_midi_thread([&] {
        channel->send_universal_packets(batch);
        channel->send_universal_packet(three_words);
        channel->send_sysex7(3, five_bytes);
        channel->send_sysex7(3, six_bytes);
    });

    // Five messages are the kickoff and the four sends.
    ASSERT_TRUE(peer.wait_for_messages(midi_channel, 5, 5s));
    using enum midi::sysex7_status;
    const auto messages = written();
    // The batch is 4 + 8 + 16 = 28 bytes, the three-word packet 12, and the SysEx7 messages one
    // and two packets of 8 bytes.
    EXPECT_THAT(sizes_of(messages), ElementsAre(28U, 12U, 8U, 16U));
    EXPECT_EQ(messages[0], stream_bytes({one_word, two_words, four_words}));
    EXPECT_EQ(messages[1], stream_bytes({three_words}));
    EXPECT_EQ(messages[2], stream_bytes({sysex7_packet(3, complete, {0x43, 0x01, 0x02, 0x03, 0x04, 0x05})}));
    EXPECT_EQ(messages[3], stream_bytes({sysex7_packet(3, start, {0x43, 0x01, 0x02, 0x03, 0x04, 0x05}),
                                         sysex7_packet(3, end, {0x06})}));
}

TEST_F(IntercoreMidiIo, ABatchLargerThanItsStackBufferIsStillOneWrite)
{
    open_channel();
    // 240 bytes exceed packet_batch_stack_size, which is 80, so this takes the path that
    // allocates.
    const std::vector<midi::universal_packet> batch(30, two_words);  // 240 bytes
    on_midi_thread([&] { channel->send_universal_packets(batch); });

    ASSERT_TRUE(peer.wait_for_messages(midi_channel, 2, 5s));
    EXPECT_THAT(sizes_of(written()), ElementsAre(240U));
}

TEST_F(IntercoreMidiIo, AChannelThatCannotBeCreatedLogsOnceAndDoesNotSpin)
{
    // The old bus is destroyed first; assignment alone would construct the new one while the old
    // still existed. The new bus offers no channels, so the endpoint cannot be created.
    bus.reset();
    bus =
        std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(peer, std::vector<vq::stm32mp1::sim::rpmsg_channel>{});
    open_channel();
    ASSERT_TRUE(vq::testing::eventually([&] { return log.contains("IntercoreMIDISource: read error"); }))
        << "the first read's error in the log";
    std::this_thread::sleep_for(200ms);  // a reader that retried would log again meanwhile
    // The loop still has to run posted work after the failed read, and the write must fail with
    // its own log line.
    on_midi_thread([&] { channel->send_universal_packet(one_word); });

    midi_thread.stop(true);
    EXPECT_EQ(lines_containing("error: IntercoreMIDISource: read error Bad file descriptor (9)"), 1U);
    EXPECT_EQ(lines_containing("error: sending MIDI message failed: Bad file descriptor (9)"), 1U);
}

TEST_F(IntercoreMidiIo, ShutdownIsQuiet)
{
    open_channel();
    // The endpoint goes away while its read is queued on a running loop.
    std::promise<void> done;
    boost::asio::post(midi_thread.context(), [&] {
        // Destroying the channel on its own loop lets the cancelled read complete after the object
        // is gone. The handler must then return on operation_aborted without using this.
        channel.reset();
        done.set_value();
    });
    done.get_future().get();
    midi_thread.stop(true);
    EXPECT_TRUE(peer.wait_for_destroyed(midi_channel, 5s));
    // Neither the cancelled read nor the destruction may log under the reader's name.
    EXPECT_EQ(lines_containing("IntercoreMIDISource"), 0U);
}

}  // namespace
}  // namespace vq::odr::renderer
