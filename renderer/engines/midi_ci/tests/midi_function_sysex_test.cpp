/*
 * Feeds hand-built messages to a main and a DAW function and compares the replies they send,
 * mostly byte for byte. Both functions share one recording sender and one provider, and `answer`
 * clears the recording before each message, so a result holds the replies to that message alone.
 * Expected replies are spelled out by small local helpers around the function's current MUID,
 * which is random and must be read at run time. Many cases sit right at a length limit, one byte
 * below it and exactly on it.
 */
#include "base/midi/midi_ci.hpp"
#include "base/midi/tests/recording_midi_sender.hpp"
#include "engines/midi_ci/midi_function.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

namespace ms = vq::midi_support;
using bytes = std::vector<std::uint8_t>;

class fixed_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "Varquist"; }
    std::string_view family() const override { return "Tamsor K MK3"; }
    std::string_view model() const override { return "Tamsor K61"; }
    std::string_view version() const override { return "6.6.6 dev"; }
    std::string_view serial_number() const override { return serial; }
    midi_device_identity device_identity() const override { return {0x00201A, 0x2110, 61, 0x0060606}; }

    // Public so that a test can swap in a very long text. serial_number() returns a view into it.
    std::string serial = "1A2B3C4D";
};

constexpr std::uint32_t host_muid = 0x0123456;
constexpr std::uint32_t broadcast = 0x0FFFFFFF;

bytes muid_bytes(std::uint32_t muid)
{
    // Lowest group first: host_muid 0x0123456 becomes 56 68 48 00.
    return {static_cast<std::uint8_t>(muid & 0x7F), static_cast<std::uint8_t>((muid >> 7) & 0x7F),
            static_cast<std::uint8_t>((muid >> 14) & 0x7F), static_cast<std::uint8_t>((muid >> 21) & 0x7F)};
}

// A MIDI-CI message from the host of `size` data bytes: the header, then
// `body`, then zeros.
midi::sysex7 request(std::uint8_t sub_id_2, std::uint32_t destination, std::size_t size, bytes body = {},
                     std::uint8_t version = 1, std::uint8_t device = 0x7F)
{
    auto message = ms::make_midi_ci_message(0, sub_id_2, host_muid, destination, device);
    // Replaces the version the builder wrote, because the handler asks for different lengths by
    // version.
    message.data[3] = version;
    message.data.insert(message.data.end(), body.begin(), body.end());
    // `size` counts the header too and can cut as well as pad: 12 leaves the bare header, and 15
    // cuts the last byte off a four-byte body.
    message.data.resize(size);
    return message;
}

midi::sysex7 get_property(std::uint32_t destination, std::string_view header, std::uint8_t request_id = 5)
{
    // A request in a single chunk, numbered 1 of 1, with an empty body.
    return ms::make_property_exchange_message(
        0x34, host_muid, destination, {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}, 1, 1,
        {}, request_id, 0x7F);
}

class MidiFunctionSysex : public ::testing::Test {
protected:
    // The replies to one message, all on the function's group.
    std::vector<midi::sysex7> answer(midi_function& function, const midi::sysex7& message)
    {
        sender->calls.clear();
        function.handle_universal_sysex(message);
        std::vector<midi::sysex7> replies;
        for (auto& call : sender->calls) {
            EXPECT_EQ(call.group, function.group());
            // Copied, so that the replies outlast the next call, which clears the recording.
            replies.push_back(*call.message);
        }
        return replies;
    }

    // The MIDI-CI reply header from `function` to the host.
    bytes header(const midi_function& function, std::uint8_t sub_id_2, std::uint8_t device = 0x7F) const
    {
        // Replies carry version 2 even when the request came with version 1.
        bytes expected{device, 0x0D, sub_id_2, 0x02};
        // The function is the source and the host the destination, the reverse of the request.
        for (const std::uint32_t muid : {function.muid(), host_muid}) {
            const bytes part = muid_bytes(muid);
            expected.insert(expected.end(), part.begin(), part.end());
        }
        return expected;
    }

    bytes with(bytes first, const bytes& rest) const
    {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    }

    std::shared_ptr<ms::testing::recording_midi_sender> sender = std::make_shared<ms::testing::recording_midi_sender>();
    std::shared_ptr<fixed_provider> provider = std::make_shared<fixed_provider>();
    // Declared after the sender and the provider, since members are initialised in this order and
    // both functions take them.
    main_midi_function main{sender, provider};
    daw_midi_function daw{sender, provider};
};

TEST_F(MidiFunctionSysex, IdentityRequestForAnyDeviceNonRealTimeOnly)
{
    // The version 0x0060606 splits into the 7-bit groups 06 0C 18 00, and the family 0x2110 into
    // 10 42. The manufacturer's three bytes stand as they are.
    const bytes reply{0x7F, 0x06, 0x02, 0x00, 0x20, 0x1A, 0x10, 0x42, 61, 0x00, 0x06, 0x0C, 0x18, 0x00};
    // One specific device ID and the one for all devices get the same reply, which names 0x7F in
    // either case.
    for (const std::uint8_t device : {0x10, 0x7F}) {
        const auto replies = answer(daw, {midi::universal_non_real_time, {device, 0x06, 0x01}});
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], (midi::sysex7{midi::universal_non_real_time, reply}));
    }
    EXPECT_TRUE(answer(daw, {midi::universal_real_time, {0x7F, 0x06, 0x01}}).empty());
    EXPECT_TRUE(answer(daw, {midi::universal_non_real_time, {0x7F, 0x06}}).empty());
    // Sub-ID 0x02 marks an identity reply, so a reply that comes in is not answered with another.
    EXPECT_TRUE(answer(daw, {midi::universal_non_real_time, {0x7F, 0x06, 0x02}}).empty());
}

TEST_F(MidiFunctionSysex, DiscoveryLengthByVersionAndTheOutputPath)
{
    const bytes identity{0x00, 0x20, 0x1A, 0x10, 0x42, 61, 0x00, 0x06, 0x0C, 0x18, 0x00};
    // The category, then the receivable size in 7-bit groups: 08 in the second group means 8 * 128
    // = 1024 bytes.
    const bytes capabilities{0x08, 0x00, 0x08, 0x00, 0x00};
    const auto discovery_reply = [&](std::uint8_t path) {
        return with(with(header(main, 0x71), identity), with(capabilities, {path, 0}));
    };
    // Version 1 needs 28 data bytes and answers with output path 0.
    auto replies = answer(main, request(0x70, broadcast, 27));
    ASSERT_EQ(replies.size(), 1u);
    // One byte short: the refusal names the discovery message 0x70 instead of answering it.
    EXPECT_EQ(replies[0].data, with(header(main, 0x7F), {0x70, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto version1 = request(0x70, broadcast, 28);
    replies = answer(main, version1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data, discovery_reply(0));
    // Version 2 needs 29 and echoes byte 28 in 7 bits.
    EXPECT_EQ(answer(main, request(0x70, broadcast, 28, {}, 2))[0].data[2], 0x7F);
    auto version2 = request(0x70, main.muid(), 29, {}, 2);
    // The top bit is set on purpose: 0x85 must come back as 0x05.
    version2.data[28] = 0x85;
    replies = answer(main, version2);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data, discovery_reply(0x05));
    // The DAW function names its own block.
    EXPECT_EQ(answer(daw, version1)[0].data.back(), 1);
}

TEST_F(MidiFunctionSysex, OnlyOurMuidOrBroadcastIsAnswered)
{
    // Flipping one bit gives an address that is not the DAW function's and, short of a rare
    // coincidence, not the main function's either.
    EXPECT_TRUE(answer(main, request(0x70, daw.muid() ^ 1, 28)).empty());
    // One below broadcast, and above the highest MUID that can be drawn. Not even an unknown
    // message type gets a refusal when the address is wrong.
    EXPECT_TRUE(answer(main, request(0x12, 0x0FFFFFFE, 20)).empty());
    EXPECT_EQ(answer(main, request(0x70, main.muid(), 28)).size(), 1u);
    // Too short for a MIDI-CI header.
    EXPECT_TRUE(answer(main, {midi::universal_non_real_time, {0x7F, 0x0D, 0x70, 1, 0, 0, 0, 0, 0x7F, 0x7F, 0x7F}})
                    .empty());
}

TEST_F(MidiFunctionSysex, CapabilitiesAndTheNakOfEverythingElse)
{
    const bytes capabilities = with(header(main, 0x31), {0x01, 0x00, 0x00});
    // 13 and 15 bytes are the shortest inquiries accepted for versions 1 and 2.
    EXPECT_EQ(answer(main, request(0x30, broadcast, 13, {}, 1))[0].data, capabilities);
    EXPECT_EQ(answer(main, request(0x30, broadcast, 15, {}, 2))[0].data, capabilities);
    // Version 2 asks with more bytes; the NAK echoes the device ID.
    const bytes nak = with(header(main, 0x7F, 0x05), {0x30, 0x01, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(answer(main, request(0x30, broadcast, 14, {}, 2, 0x05))[0].data, nak);
    // The bare header is one byte short for version 1.
    EXPECT_EQ(answer(main, request(0x30, broadcast, 12, {}, 1, 0x05))[0].data, nak);
    // 0x40 has no case of its own in the handler and takes the default way to the refusal.
    EXPECT_EQ(answer(main, request(0x40, broadcast, 20, {}, 2, 0x05))[0].data,
              with(header(main, 0x7F, 0x05), {0x40, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A Get Property Data that does not hold together.
    auto broken = get_property(broadcast, R"({"resource":"DeviceInfo"})");
    // The message ends with six bytes of chunk fields, so cutting eight also removes two
    // characters of the header text, whose stated length is then too large.
    broken.data.resize(broken.data.size() - 8);
    // In a refusal, byte 12 holds the sub-ID of the refused message. In a property reply it would
    // be the request ID, 5 here.
    EXPECT_EQ(answer(main, broken)[0].data[12], 0x34);
}

TEST_F(MidiFunctionSysex, GetPropertyDataServesThreeResourcesAndRefusesTheRest)
{
    const auto reply_of = [&](std::string_view header_text) {
        const auto replies = answer(daw, get_property(daw.muid(), header_text, 0x85));
        EXPECT_LE(replies.size(), 1u);
        return replies.empty() ? std::string{} : std::string{ms::property_exchange_header(replies[0])};
    };
    const auto body_of = [&](std::string_view header_text) {
        const auto replies = answer(daw, get_property(daw.muid(), header_text));
        const bytes& data = replies.at(0).data;
        // The length of the header text in two 7-bit groups, low one first. The shift binds
        // tighter than the or.
        const std::size_t header_size = data[13] | data[14] << 7;
        // Six bytes separate header and body, two each for the chunk count, the chunk number and
        // the body length. With a 14-character status header the body starts at 35.
        const std::size_t body_at = 15 + header_size + 6;
        return std::string(data.begin() + static_cast<std::ptrdiff_t>(body_at), data.end());
    };
    EXPECT_EQ(reply_of(R"({"resource":"ResourceList"})"), R"({"status":200})");
    EXPECT_EQ(body_of(R"({"resource":"ResourceList"})"), daw.resource_list());
    // A further member after the resource name does not stop the match.
    EXPECT_EQ(body_of(R"({"resource":"ChannelList","resId":"x"})"), R"([{"title":"MCU","channel":1}])");
    // The opening brace, 14 characters of quoted name, the colon and 10 characters of quoted value
    // make 26.
    EXPECT_EQ(body_of(R"({"resource":"DeviceInfo"})").substr(0, 26), R"({"manufacturer":"Varquist")");
    // Three names that are known but not served, then texts that match nothing. A space after the
    // colon is enough to miss, and so is a shortened name.
    for (const char* unknown : {R"({"resource":"ProgramList"})", R"({"resource":"AllCtrlList"})",
                                R"({"resource":"JSONSchema"})", R"({"resource": "DeviceInfo"})",
                                R"({"resource":"Device"})", "", "{}"}) {
        EXPECT_EQ(reply_of(unknown), R"({"status":404})") << unknown;
        EXPECT_EQ(body_of(unknown), "") << unknown;
    }
    // The whole reply: request ID in 7 bits, one chunk, the body's length.
    const auto replies = answer(daw, get_property(daw.muid(), R"({"resource":"ResourceList"})", 0x85));
    const std::string_view resources = daw.resource_list();
    // The request ID 0x85 comes back as 0x05, and 14, 0 is the length of the status header.
    bytes expected = with(header(daw, 0x35), {0x05, 14, 0});
    const std::string_view status = R"({"status":200})";
    expected.insert(expected.end(), status.begin(), status.end());
    // Chunk count 1 and chunk number 1, then the body length: 54 characters give the bytes 54, 0.
    expected = with(expected, {1, 0, 1, 0, static_cast<std::uint8_t>(resources.size() & 0x7F),
                               static_cast<std::uint8_t>(resources.size() >> 7)});
    expected.insert(expected.end(), resources.begin(), resources.end());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].data, expected);
}

TEST_F(MidiFunctionSysex, ABodyTooLongForItsLengthIsRefusedAndTheTextBufferShrinksBack)
{
    // Larger than both the 16383 bytes a reply can carry and the 32768 reserved for the buffer, so
    // the text makes the buffer grow and is then refused.
    provider->serial = std::string(40000, 'S');
    const auto replies = answer(main, get_property(main.muid(), R"({"resource":"DeviceInfo"})"));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(ms::property_exchange_header(replies[0]), R"({"status":404})");
    // Common header, request ID, header length, the 14 characters of the status and the chunk
    // fields; no body follows.
    EXPECT_EQ(replies[0].data.size(), 12u + 1 + 2 + 14 + 6);

    provider->serial = "1A2B3C4D";
    ASSERT_EQ(answer(main, get_property(main.muid(), R"({"resource":"ChannelList"})")).size(), 1u);
    // The main function writes its channel list into the same buffer, and the reset before that
    // write brings the capacity back.
    EXPECT_EQ(main.property_text_capacity(), midi_function::response_capacity);
}

TEST_F(MidiFunctionSysex, InvalidateMuidOfOurOwnGivesLaterRepliesANewOne)
{
    const std::uint32_t first = main.muid();
    // Names a MUID one bit away from ours: the message is well formed, so it is neither refused
    // nor acted on.
    EXPECT_TRUE(answer(main, request(0x7E, broadcast, 16, muid_bytes(first ^ 0x10))).empty());
    EXPECT_EQ(main.muid(), first);
    // Too short to name a MUID.
    EXPECT_EQ(answer(main, request(0x7E, broadcast, 15, muid_bytes(first)))[0].data[12], 0x7E);
    EXPECT_EQ(main.muid(), first);

    // A new draw may by chance equal the old value, so the request is repeated, up to 20 times,
    // until the MUID has changed.
    for (int round = 0; round < 20 && main.muid() == first; ++round) {
        EXPECT_TRUE(answer(main, request(0x7E, broadcast, 16, muid_bytes(main.muid()))).empty());
    }
    ASSERT_NE(main.muid(), first);
    EXPECT_LE(main.muid(), 0x0FFFFEFFu);
    const auto replies = answer(main, request(0x70, broadcast, 28));
    ASSERT_EQ(replies.size(), 1u);
    // Bytes 4 to 7 are the source MUID, so the reply already speaks for the new identity.
    EXPECT_EQ(bytes(replies[0].data.begin() + 4, replies[0].data.begin() + 8), muid_bytes(main.muid()));
}

}  // namespace
}  // namespace vq::odr::renderer
