/*
 * Checks the engine's replies to UMP stream messages and to identity requests word for word. A
 * request goes straight into the engine, which answers through the recording sender before the
 * call returns; neither io_context is run here. The texts and identity in the replies come from a
 * provider the test owns, so changing its strings between requests changes the next answer. A
 * second provider that throws shows what is left after a failure halfway through a reply.
 */
#include "engines/embedded/embedded_midi_engine.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::testing::recording_midi_sender;
using packets = std::vector<midi::universal_packet>;

class named_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "Varquist"; }
    std::string_view family() const override { return "Tamsor K MK3"; }
    std::string_view model() const override { return name; }
    std::string_view version() const override { return "6.6.6 dev"; }
    std::string_view serial_number() const override { return instance; }
    // The values have bits on both sides of the 7-bit borders, so a wrong split or order shows.
    // 0x2110 goes out low group first as 0x10, 0x42, and 0x3F81 as 0x01, 0x7F.
    midi_device_identity device_identity() const override { return {0x00201A, 0x2110, 0x3F81, 0x0ABCDEF}; }

    // model() and serial_number() return views into these strings. Assigning a new text may
    // invalidate views taken earlier, so they have to be fetched again for the next request.
    std::string name = "Tamsor K61";
    std::string instance = "1A2B3C4D";
};

class UmpStreamReplies : public ::testing::Test {
protected:
    // Joins the packets of all recorded calls, so a test does not depend on whether the engine
    // sends them singly or in batches. The record is cleared first, which keeps earlier replies
    // out of the result.
    packets answer(const midi::universal_packet& request)
    {
        output->calls.clear();
        engine.handle_universal_packet(request);
        packets sent;
        for (const auto& call : output->calls) {
            EXPECT_EQ(call.what, recording_midi_sender::kind::packet);
            sent.insert(sent.end(), call.packets.begin(), call.packets.end());
        }
        return sent;
    }

    static midi::universal_packet endpoint_discovery(std::uint32_t filter)
    {
        // UMP version 1.1 asked for; the keyboard does not look at it.
        return {{0xF0000101, filter, 0, 0}};
    }

    // The engine is declared last because it is built from the four members above it; it is also
    // destroyed before them.
    boost::asio::io_context midi;
    boost::asio::io_context events;
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    std::shared_ptr<named_provider> provider = std::make_shared<named_provider>();
    embedded_midi_engine engine{midi, events, output, provider};
};

TEST_F(UmpStreamReplies, EndpointDiscoveryAnswersEachFilterBitInOrder)
{
    // The 4 in 0x84 is the number of function blocks and has to agree with the four blocks that
    // function block discovery reports.
    const midi::universal_packet info{{0xF0010101, 0x84000100, 0, 0}};
    // Family 0x2110 and model 0x3F81 in 7-bit groups; revision 0x0ABCDEF in four.
    const midi::universal_packet identity{{0xF0020000, 0x00201A, 0x1042017F, 0x6F1B2F05}};
    // Text starts in the low half of the first word: 0x54, 0x61 are "Ta", the next words "msor"
    // and " K61". Unused bytes are zero.
    const midi::universal_packet name{{0xF0035461, 0x6D736F72, 0x204B3631, 0}};
    const midi::universal_packet instance{{0xF0043141, 0x32423343, 0x34440000, 0}};
    const midi::universal_packet configuration{{0xF0060100, 0, 0, 0}};

    // Bits 0 to 4 ask for info, identity, name, instance id and configuration. 0x12 sets bits 1
    // and 4, and 0xE0 sets none of the five, so nothing is sent.
    EXPECT_EQ(answer(endpoint_discovery(0x1F)), (packets{info, identity, name, instance, configuration}));
    EXPECT_EQ(answer(endpoint_discovery(0x01)), packets{info});
    EXPECT_EQ(answer(endpoint_discovery(0x12)), (packets{identity, configuration}));
    EXPECT_EQ(answer(endpoint_discovery(0xE0)), packets{});
}

TEST_F(UmpStreamReplies, EndpointNameGoesInFourteenByteParts)
{
    // 29 characters are two full parts of 14 and one more, enough to need a start, a middle and an
    // end packet.
    const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabc";
    const auto name_packets = [&](std::size_t length) {
        provider->name = abc.substr(0, length);
        return answer(endpoint_discovery(0x04));
    };
    // An empty name is still answered, with one complete packet without text.
    EXPECT_EQ(name_packets(0), (packets{{{0xF0030000, 0, 0, 0}}}));
    EXPECT_EQ(name_packets(14), (packets{{{0xF0034142, 0x43444546, 0x4748494A, 0x4B4C4D4E}}}));
    // One byte over a full part turns the first packet from complete (0xF0) into start (0xF4); the
    // end packet (0xFC) carries the "O" left over.
    EXPECT_EQ(name_packets(15), (packets{{{0xF4034142, 0x43444546, 0x4748494A, 0x4B4C4D4E}},
                                         {{0xFC034F00, 0, 0, 0}}}));
    // An exact multiple of 14 ends with a full packet; no empty one follows.
    EXPECT_EQ(name_packets(28), (packets{{{0xF4034142, 0x43444546, 0x4748494A, 0x4B4C4D4E}},
                                         {{0xFC034F50, 0x51525354, 0x55565758, 0x595A6162}}}));
    EXPECT_EQ(name_packets(29), (packets{{{0xF4034142, 0x43444546, 0x4748494A, 0x4B4C4D4E}},
                                         {{0xF8034F50, 0x51525354, 0x55565758, 0x595A6162}},
                                         {{0xFC036300, 0, 0, 0}}}));
    // Bytes go as they are.
    provider->name = "\xC3\xA9";
    EXPECT_EQ(answer(endpoint_discovery(0x04)), (packets{{{0xF003C3A9, 0, 0, 0}}}));
}

TEST_F(UmpStreamReplies, ProductInstanceIdIsSevenBitAndCutAfterSixteenBytes)
{
    // The literal is split because "BCDEF" are hex digits and would otherwise be read as part of
    // the escape. 0xC1 loses its top bit and goes out as 0x41; of the 20 bytes, 14 fill the first
    // packet and "OP" the second.
    provider->instance = "\xC1" "BCDEFGHIJKLMNOPQRST";  // 20 bytes
    EXPECT_EQ(answer(endpoint_discovery(0x08)), (packets{{{0xF4044142, 0x43444546, 0x4748494A, 0x4B4C4D4E}},
                                                         {{0xFC044F50, 0, 0, 0}}}));
    provider->instance = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(answer(endpoint_discovery(0x08)), (packets{{{0xF4044142, 0x43444546, 0x4748494A, 0x4B4C4D4E}},
                                                         {{0xFC044F00, 0, 0, 0}}}));
}

TEST_F(UmpStreamReplies, FunctionBlockDiscoveryForOneBlockAllBlocksAndPastTheLast)
{
    // Block n sits on group n: its number follows the 0x80 bit in the first word and opens the
    // second word as the first group.
    const packets infos{{{0xF0118033, 0x00010200, 0, 0}},
                        {{0xF0118137, 0x01010200, 0, 0}},
                        {{0xF011822A, 0x02010200, 0, 0}},
                        {{0xF0118319, 0x03010200, 0, 0}}};
    // The block number takes one byte of the first word, so a name begins in that word's last
    // byte, one later than the endpoint name: 0x4D is the "M" of "Main".
    const packets names{{{0xF012004D, 0x61696E00, 0, 0}},
                        {{0xF0120144, 0x41570000, 0, 0}},
                        {{0xF0120245, 0x58542049, 0x4E000000, 0}},
                        {{0xF0120345, 0x5854204F, 0x55540000, 0}}};

    // 0xFF asks for all blocks, and 0x03 for both info and name. The replies go block by block,
    // not all infos first.
    EXPECT_EQ(answer({{0xF010FF03, 0, 0, 0}}),
              (packets{infos[0], names[0], infos[1], names[1], infos[2], names[2], infos[3], names[3]}));
    EXPECT_EQ(answer({{0xF0100201, 0, 0, 0}}), packets{infos[2]});
    EXPECT_EQ(answer({{0xF0100302, 0, 0, 0}}), packets{names[3]});
    // Blocks are numbered from 0, so 4 is already past the last; 0xFE below is an ordinary number
    // too, not a second way to say all.
    EXPECT_EQ(answer({{0xF0100403, 0, 0, 0}}), packets{});
    EXPECT_EQ(answer({{0xF010FE03, 0, 0, 0}}), packets{});
}

TEST_F(UmpStreamReplies, StreamConfigurationSettlesOnMidi1WithoutTimestamps)
{
    const midi::universal_packet notification{{0xF0060100, 0, 0, 0}};
    const midi::universal_packet request{{0xF0050100, 0, 0, 0}};
    // A request for any protocol is answered with what the keyboard speaks.
    EXPECT_EQ(answer({{0xF0050200, 0, 0, 0}}), packets{notification});
    EXPECT_EQ(answer({{0xF0050100, 0, 0, 0}}), packets{notification});
    // A notification of anything else asks for MIDI 1.0 without timestamps.
    EXPECT_EQ(answer({{0xF0060200, 0, 0, 0}}), packets{request});
    EXPECT_EQ(answer({{0xF0060101, 0, 0, 0}}), packets{request});
    // The wanted configuration gets no reply, which ends the exchange; answering it could keep
    // both sides sending.
    EXPECT_EQ(answer({{0xF0060100, 0, 0, 0}}), packets{});
    // Other stream messages, our own notifications among them, go nowhere.
    EXPECT_EQ(answer({{0xF0010101, 0x84000100, 0, 0}}), packets{});
    EXPECT_EQ(answer({{0xF0200000, 0, 0, 0}}), packets{});
}

// Universal messages reach the MIDI-CI function of their group, 0 or 1 only.
TEST_F(UmpStreamReplies, IdentityRequestsAreAnsweredOnGroupsZeroAndOneOnly)
{
    const midi::sysex7 identity_request{midi::universal_non_real_time, {0x7F, 0x06, 0x01}};
    for (const std::uint8_t group : {0, 1, 2, 15}) {
        output->calls.clear();
        engine.handle_sysex7(group, identity_request);
        if (group < 2) {
            ASSERT_EQ(output->calls.size(), 1u) << int{group};
            EXPECT_EQ(output->calls[0].group, group);
            // The request has 0x01 in this place; 0x02 marks the identity reply.
            EXPECT_EQ(output->calls[0].message->data[2], 0x02);
        } else {
            EXPECT_TRUE(output->calls.empty()) << int{group};
        }
    }
    output->calls.clear();
    // A message cut off after its first byte, and the right bytes under a manufacturer's id, are
    // both ignored.
    engine.handle_sysex7(0, {midi::universal_non_real_time, {0x7F}});
    engine.handle_sysex7(0, {0x002109, {0x7F, 0x06, 0x01}});
    EXPECT_TRUE(output->calls.empty());
}

// Throws for the model name and the device identity, while the other answers are empty. Endpoint
// info needs neither, so it can still go out before the first throw.
class failing_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return {}; }
    std::string_view family() const override { return {}; }
    std::string_view model() const override { throw std::bad_alloc(); }
    std::string_view version() const override { return {}; }
    std::string_view serial_number() const override { return {}; }
    midi_device_identity device_identity() const override { throw std::bad_alloc(); }
};

TEST(UmpStreamRepliesFailure, AFailureWhileAnsweringStaysOnTheMidiThread)
{
    boost::asio::io_context midi;
    boost::asio::io_context events;
    const auto output = std::make_shared<recording_midi_sender>();
    embedded_midi_engine engine{midi, events, output, std::make_shared<failing_provider>()};
    // All five replies are asked for. Info is sent, then the identity throws, and the name,
    // instance id and configuration are given up with it.
    EXPECT_NO_THROW(engine.handle_universal_packet({{0xF0000101, 0x1F, 0, 0}}));
    EXPECT_NO_THROW(engine.handle_sysex7(1, {midi::universal_non_real_time, {0x7F, 0x06, 0x01}}));
    // What went out before the failure stays sent; nothing after it.
    ASSERT_EQ(output->calls.size(), 1u);
    EXPECT_EQ(output->calls[0].packets[0].words[0], 0xF0010101u);
    // A note is still followed afterwards.
    engine.handle_universal_packet({{0x20903C64, 0, 0, 0}});
    // 0x3C is key 60 on channel 0: the failures must not stop the engine from updating its table
    // of sounding notes.
    EXPECT_TRUE(engine.sounding_notes().is_on(0, 60));
}

}  // namespace
}  // namespace vq::odr::renderer
