#include "base/midi/chunk_midi_sender.hpp"
#include "base/midi/delegating_midi_sender.hpp"
#include "base/midi/rate_limited_midi_sender.hpp"
#include "recording_midi_sender.hpp"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace vq::midi_support {
namespace {

using testing::numbered_packet;
using testing::recording_midi_sender;
using kind = recording_midi_sender::kind;
using namespace std::chrono_literals;

std::vector<midi::universal_packet> numbered_packets(std::uint32_t first, std::uint32_t count)
{
    std::vector<midi::universal_packet> packets;
    for (std::uint32_t i = 0; i < count; ++i)
        packets.push_back(numbered_packet(first + i));
    return packets;
}

const midi::sysex7 identity_request{0x007E0000, {0x7F, 0x06, 0x01}};

class chunk_midi_sender_test : public ::testing::Test {
protected:
    std::shared_ptr<recording_midi_sender> downstream = std::make_shared<recording_midi_sender>();
    chunk_midi_sender sender{downstream};
};

TEST_F(chunk_midi_sender_test, without_chunking_passes_every_send_through_unchanged)
{
    const auto packets = numbered_packets(0, 3);
    sender.send_universal_packet(packets[0]);
    sender.send_universal_packets(packets);
    auto moved = identity_request;
    sender.send_sysex7(1, std::move(moved));
    sender.send_sysex7(2, identity_request);

    ASSERT_EQ(downstream->calls.size(), 4u);
    EXPECT_EQ(downstream->calls[0].what, kind::packet);
    EXPECT_EQ(downstream->calls[0].packets, std::vector{packets[0]});
    EXPECT_EQ(downstream->calls[1].what, kind::packets);
    EXPECT_EQ(downstream->calls[1].packets, packets);
    EXPECT_EQ(downstream->calls[2].what, kind::sysex7_rvalue);
    EXPECT_EQ(downstream->calls[2].group, 1);
    EXPECT_EQ(downstream->calls[2].message, identity_request);
    EXPECT_EQ(downstream->calls[3].what, kind::sysex7_const);
    EXPECT_EQ(downstream->calls[3].group, 2);
}

TEST_F(chunk_midi_sender_test, three_hundred_packets_leave_as_128_128_and_44)
{
    const auto packets = numbered_packets(0, 300);
    {
        chunk_midi_sender::scoped_chunking chunking(sender);
        for (std::size_t i = 0; i < 100; ++i)
            sender.send_universal_packet(packets[i]);
        sender.send_universal_packets(std::span(packets).subspan(100));
        ASSERT_EQ(downstream->calls.size(), 2u);
    }
    ASSERT_EQ(downstream->calls.size(), 3u);
    std::vector<midi::universal_packet> received;
    const std::vector<std::size_t> sizes{128, 128, 44};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(downstream->calls[i].what, kind::packets);
        EXPECT_EQ(downstream->calls[i].packets.size(), sizes[i]);
        received.insert(received.end(), downstream->calls[i].packets.begin(), downstream->calls[i].packets.end());
    }
    EXPECT_EQ(received, packets);
    EXPECT_FALSE(sender.chunking());
}

TEST_F(chunk_midi_sender_test, an_empty_scope_sends_nothing)
{
    { chunk_midi_sender::scoped_chunking chunking(sender); }
    EXPECT_TRUE(downstream->calls.empty());
}

TEST_F(chunk_midi_sender_test, with_chunking_sysex7_joins_the_chunk_as_packets)
{
    midi::sysex7 message{0x007E0000, {1, 2, 3, 4, 5, 6}};
    const auto original = message;
    {
        chunk_midi_sender::scoped_chunking chunking(sender);
        sender.send_universal_packet(numbered_packet(1));
        sender.send_sysex7(3, std::move(message));
        EXPECT_TRUE(downstream->calls.empty());
    }
    EXPECT_EQ(message, original);  // the rvalue was only read
    ASSERT_EQ(downstream->calls.size(), 1u);
    const auto& packets = downstream->calls[0].packets;
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[1].words[0], 0x33167E01u);
    EXPECT_EQ(packets[2].words[0], 0x33310600u);
}

TEST_F(chunk_midi_sender_test, an_inner_scope_ends_chunking_for_the_outer_one)
{
    chunk_midi_sender::scoped_chunking outer(sender);
    { chunk_midi_sender::scoped_chunking inner(sender); }
    sender.send_universal_packet(numbered_packet(1));
    EXPECT_EQ(downstream->calls.size(), 1u);
}

TEST(delegating_midi_sender_test, forwards_to_the_current_target_and_sysex7_as_constant)
{
    auto first = std::make_shared<recording_midi_sender>();
    auto second = std::make_shared<recording_midi_sender>();
    std::weak_ptr<recording_midi_sender> first_watch = first;
    delegating_midi_sender sender(first);
    first.reset();

    const auto packets = numbered_packets(0, 2);
    sender.send_universal_packets(packets);
    sender.set_target(second);
    EXPECT_TRUE(first_watch.expired());

    auto message = identity_request;
    sender.send_sysex7(4, std::move(message));
    sender.send_universal_packet(packets[0]);

    EXPECT_EQ(message, identity_request);
    ASSERT_EQ(second->calls.size(), 2u);
    EXPECT_EQ(second->calls[0].what, kind::sysex7_const);
    EXPECT_EQ(second->calls[0].group, 4);
    EXPECT_EQ(second->calls[0].message, identity_request);
    EXPECT_EQ(second->calls[1].what, kind::packet);
}

class rate_limited_midi_sender_test : public ::testing::Test {
protected:
    boost::asio::io_context context;
    std::shared_ptr<recording_midi_sender> downstream = std::make_shared<recording_midi_sender>();
    std::unique_ptr<rate_limited_midi_sender> sender =
        std::make_unique<rate_limited_midi_sender>(context, downstream, 1ms, 10ms);
};

TEST_F(rate_limited_midi_sender_test, collects_until_the_timer_fires)
{
    const auto packets = numbered_packets(0, 3);
    for (const auto& packet : packets)
        sender->send_universal_packet(packet);
    EXPECT_TRUE(downstream->calls.empty());

    context.run();
    ASSERT_EQ(downstream->calls.size(), 1u);
    EXPECT_EQ(downstream->calls[0].what, kind::packets);
    EXPECT_EQ(downstream->calls[0].packets, packets);
}

TEST_F(rate_limited_midi_sender_test, passes_a_full_chunk_at_once_and_the_rest_at_the_timer)
{
    const auto packets = numbered_packets(0, 200);
    sender->send_universal_packets(packets);
    ASSERT_EQ(downstream->calls.size(), 1u);
    EXPECT_EQ(downstream->calls[0].packets.size(), 128u);

    context.run();
    ASSERT_EQ(downstream->calls.size(), 2u);
    EXPECT_EQ(downstream->calls[1].packets, std::vector(packets.begin() + 128, packets.end()));
}

TEST_F(rate_limited_midi_sender_test, sysex7_is_sent_as_packets_at_the_timer)
{
    sender->send_sysex7(1, midi::sysex7(identity_request));
    EXPECT_TRUE(downstream->calls.empty());
    context.run();
    ASSERT_EQ(downstream->calls.size(), 1u);
    EXPECT_EQ(downstream->calls[0].packets.size(), 1u);
    EXPECT_EQ(downstream->calls[0].packets[0].words[0], 0x31047E7Fu);
}

// A downstream sender that answers every batch with one more packet; while the
// flush runs, that packet must pass straight through.
class answering_sender : public recording_midi_sender {
public:
    abstract_midi_sender* upstream = nullptr;

    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        recording_midi_sender::send_universal_packets(packets);
        if (upstream && calls.size() == 1)
            upstream->send_universal_packet(numbered_packet(99));
    }
};

TEST(rate_limited_midi_sender_flush, sends_from_downstream_pass_straight_through)
{
    boost::asio::io_context context;
    auto downstream = std::make_shared<answering_sender>();
    rate_limited_midi_sender sender(context, downstream, 1ms, 10ms);
    downstream->upstream = &sender;

    sender.send_universal_packet(numbered_packet(1));
    context.run();
    ASSERT_EQ(downstream->calls.size(), 2u);
    EXPECT_EQ(downstream->calls[1].what, kind::packet);
    EXPECT_EQ(downstream->calls[1].packets, std::vector{numbered_packet(99)});
    // chunking is back on after the flush
    sender.send_universal_packet(numbered_packet(2));
    EXPECT_EQ(downstream->calls.size(), 2u);
}

TEST_F(rate_limited_midi_sender_test, sends_nothing_once_destroyed)
{
    sender->send_universal_packets(numbered_packets(0, 3));
    sender.reset();
    EXPECT_EQ(downstream.use_count(), 1);
    context.run();
    EXPECT_TRUE(downstream->calls.empty());
}

}  // namespace
}  // namespace vq::midi_support
