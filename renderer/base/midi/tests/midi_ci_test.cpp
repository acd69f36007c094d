#include "base/midi/midi_ci.hpp"
#include "base/midi/sysex7_assembler.hpp"
#include "base/midi/sysex7_conversion.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::midi_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

midi::universal_packet sysex7_packet(std::uint8_t status, std::vector<std::uint8_t> bytes)
{
    midi::sysex7_packet_writer writer(0, static_cast<midi::sysex7_status>(status));
    for (const auto byte : bytes)
        writer.add_byte(byte);
    return writer.packet();
}

class sysex7_assembler_test : public ::testing::Test {
protected:
    sysex7_assembler assembler{0, [this](midi::sysex7 message) { received.push_back(std::move(message)); }};
    std::vector<midi::sysex7> received;
};

TEST_F(sysex7_assembler_test, a_whole_message_packet_delivers_at_once)
{
    assembler.feed(sysex7_packet(0, {0x7E, 0x7F, 0x06, 0x01}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].manufacturer, 0x007E0000u);
    EXPECT_THAT(received[0].data, ElementsAre(0x7F, 0x06, 0x01));
}

TEST_F(sysex7_assembler_test, a_three_byte_identifier_stays_out_of_the_data)
{
    assembler.feed(sysex7_packet(1, {0x00, 0x01}));
    assembler.feed(sysex7_packet(3, {0x02, 0x10, 0x11}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].manufacturer, 0x00000102u);
    EXPECT_THAT(received[0].data, ElementsAre(0x10, 0x11));
}

TEST_F(sysex7_assembler_test, a_start_drops_the_unfinished_message)
{
    assembler.feed(sysex7_packet(1, {0x7E, 1, 2}));
    assembler.feed(sysex7_packet(1, {0x7F, 3}));
    assembler.feed(sysex7_packet(3, {4}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (midi::sysex7{0x007F0000, {3, 4}}));
}

TEST_F(sysex7_assembler_test, continue_or_end_while_idle_is_dropped)
{
    assembler.feed(sysex7_packet(2, {0x7E, 1}));
    assembler.feed(sysex7_packet(3, {0x7E, 2}));
    EXPECT_TRUE(received.empty());
    // and the next message is read from its own identifier
    assembler.feed(sysex7_packet(0, {0x7D, 5}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (midi::sysex7{0x007D0000, {5}}));
}

TEST_F(sysex7_assembler_test, malformed_packets_change_nothing)
{
    assembler.feed(sysex7_packet(1, {0x7E, 1}));
    auto count_7 = sysex7_packet(2, {2});
    count_7.words[0] = (count_7.words[0] & ~0x000F0000u) | 0x00070000u;
    assembler.feed(count_7);
    assembler.feed(sysex7_packet(4, {3}));
    auto not_sysex = sysex7_packet(2, {4});
    not_sysex.words[0] = (not_sysex.words[0] & 0x0FFFFFFFu) | 0x40000000u;
    assembler.feed(not_sysex);
    assembler.feed(sysex7_packet(3, {5}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (midi::sysex7{0x007E0000, {1, 5}}));
}

TEST_F(sysex7_assembler_test, a_large_message_arrives_whole_and_leaves_no_storage)
{
    midi::sysex7 large{0x007E0000, std::vector<std::uint8_t>(20000)};
    for (std::size_t i = 0; i < large.data.size(); ++i)
        large.data[i] = static_cast<std::uint8_t>(i % 128);
    for_each_sysex7_packet(0, large, [&](const midi::universal_packet& packet) { assembler.feed(packet); });

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], large);
    EXPECT_EQ(assembler.storage_capacity(), 0u);
}

TEST_F(sysex7_assembler_test, dropped_storage_is_kept_up_to_16_kib_only)
{
    midi::sysex7 large{0x007E0000, std::vector<std::uint8_t>(20000, 1)};
    std::vector<midi::universal_packet> packets;
    for_each_sysex7_packet(0, large, [&](const midi::universal_packet& packet) { packets.push_back(packet); });
    packets.pop_back();  // never ends
    for (const auto& packet : packets)
        assembler.feed(packet);
    EXPECT_GT(assembler.storage_capacity(), 16384u);
    assembler.feed(sysex7_packet(1, {0x7E, 1}));  // drops it
    EXPECT_LE(assembler.storage_capacity(), 128u);

    for (std::size_t i = 0; i < 2700; ++i)
        assembler.feed(sysex7_packet(2, {1, 2, 3, 4, 5, 6}));
    const auto kept = assembler.storage_capacity();
    EXPECT_EQ(kept, 16384u);
    assembler.feed(sysex7_packet(1, {0x7E, 1}));
    EXPECT_EQ(assembler.storage_capacity(), kept);
    EXPECT_TRUE(received.empty());
}

TEST(sysex7_assembler_limit, a_message_over_the_maximum_is_dropped_whole)
{
    std::vector<midi::sysex7> received;
    sysex7_assembler assembler(256, [&](midi::sysex7 message) { received.push_back(std::move(message)); });
    midi::sysex7 too_large{0x007E0000, std::vector<std::uint8_t>(300, 1)};
    std::vector<sysex7_assembler::outcome> outcomes;
    for_each_sysex7_packet(0, too_large,
                           [&](const midi::universal_packet& packet) { outcomes.push_back(assembler.feed(packet)); });
    EXPECT_TRUE(received.empty());
    // Reported once, where it passes the limit; the rest of it is out of sequence.
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), sysex7_assembler::outcome::too_long), 1);
    EXPECT_EQ(outcomes.back(), sysex7_assembler::outcome::ignored);

    midi::sysex7 fits{0x007E0000, std::vector<std::uint8_t>(250, 2)};
    for_each_sysex7_packet(0, fits, [&](const midi::universal_packet& packet) { assembler.feed(packet); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], fits);
}

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

midi::sysex7 property_exchange(std::uint8_t sub_id_2, std::string_view header, std::uint16_t chunks,
                               std::uint16_t chunk, std::string_view data)
{
    return make_property_exchange_message(sub_id_2, 0x0123456, 0x0FFFFFFF, bytes_of(header), chunks, chunk,
                                          bytes_of(data), 0x85, 0x7F);
}

TEST(midi_ci, property_exchange_layout)
{
    const auto message = property_exchange(0x35, "{}", 1, 1, "abc");
    EXPECT_EQ(message.manufacturer, midi::universal_non_real_time);
    EXPECT_THAT(message.data, ElementsAreArray<std::uint8_t>({0x7F, 0x0D, 0x35, 0x02,   // header
                                                              0x56, 0x68, 0x48, 0x00,   // source MUID
                                                              0x7F, 0x7F, 0x7F, 0x7F,   // destination MUID
                                                              0x05, 0x02, 0x00, '{', '}',  // request, header
                                                              0x01, 0x00, 0x01, 0x00,   // chunk 1 of 1
                                                              0x03, 0x00, 'a', 'b', 'c'}));
    EXPECT_EQ(message.data.capacity(), message.data.size());
    EXPECT_TRUE(is_valid_property_exchange_message(message));
    EXPECT_EQ(property_exchange_header(message), "{}");
}

TEST(midi_ci, property_exchange_validation_rejects)
{
    auto short_message = property_exchange(0x34, "", 0, 0, "");
    EXPECT_TRUE(is_valid_property_exchange_message(short_message));
    short_message.data.pop_back();

    auto other_manufacturer = property_exchange(0x34, "", 0, 0, "");
    other_manufacturer.manufacturer = midi::universal_real_time;
    auto not_midi_ci = property_exchange(0x34, "", 0, 0, "");
    not_midi_ci.data[1] = 0x0C;
    auto header_overruns = property_exchange(0x34, "{}", 1, 1, "");
    header_overruns.data[13] = 0x7F;
    auto data_overruns = property_exchange(0x34, "{}", 1, 1, "abc");
    data_overruns.data.pop_back();

    const std::vector<std::pair<std::string, midi::sysex7>> rejected{
        {"20 data bytes", short_message},
        {"universal real time", other_manufacturer},
        {"not MIDI-CI", not_midi_ci},
        {"sub-identifier 0x30", property_exchange(0x30, "", 0, 0, "")},
        {"sub-identifier 0x3A", property_exchange(0x3A, "", 0, 0, "")},
        {"chunk 2 of 1", property_exchange(0x35, "", 1, 2, "x")},
        {"header in chunk 2", property_exchange(0x35, "{}", 2, 2, "x")},
        {"property data in chunk 0", property_exchange(0x35, "", 0, 0, "x")},
        {"header length beyond the message", header_overruns},
        {"property data beyond the message", data_overruns},
    };
    for (const auto& [name, message] : rejected)
        EXPECT_FALSE(is_valid_property_exchange_message(message)) << name;

    for (const std::uint8_t sub_id_2 : {0x34, 0x39, 0x3F})
        EXPECT_TRUE(is_valid_property_exchange_message(property_exchange(sub_id_2, "{}", 0, 1, "x")));
    EXPECT_TRUE(is_valid_property_exchange_message(property_exchange(0x35, "", 3, 2, "x")));
}

TEST(midi_ci, resource_request_matching)
{
    struct match_case {
        std::string header;
        std::optional<resource_id> id;
        std::string rest;
    };
    const std::vector<match_case> cases{
        {R"({"resource":"DeviceInfo"})", resource_id::device_info, "}"},
        {R"({"resource":"ResourceList","resId":"x"})", resource_id::resource_list, R"(,"resId":"x"})"},
        {R"({"resource":"JSONSchema"})", resource_id::json_schema, "}"},
        {R"({"resource":"AllCtrlList"})", resource_id::all_ctrl_list, "}"},
        {R"({"resource":"DeviceInfo")", std::nullopt, R"(DeviceInfo")"},
        {R"({"resource":"DeviceInfoX"})", std::nullopt, R"(DeviceInfoX"})"},
        {R"({"resource":"Unknown"})", std::nullopt, R"(Unknown"})"},
        {R"({"resource":")", std::nullopt, ""},
        {R"({"resource": "DeviceInfo"})", std::nullopt, R"({"resource": "DeviceInfo"})"},
        {R"({"resource")", std::nullopt, R"({"resource")"},
    };
    for (const auto& c : cases) {
        std::string_view view = c.header;
        EXPECT_EQ(match_resource_request(view), c.id) << c.header;
        EXPECT_EQ(view, c.rest) << c.header;
    }
}

TEST(midi_ci, identity_reply)
{
    EXPECT_EQ(make_identity_reply(0x007E0000, 0x0102, 0x3FFF, 0x0FFFFFFF, 0x10),
              (midi::sysex7{0x007E0000,
                            {0x10, 0x06, 0x02, 0x7E, 0x02, 0x02, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}}));
    const auto three_byte = make_identity_reply(device_identity{0x00000102, 1, 2, 0x01020304});
    EXPECT_THAT(three_byte.data, ElementsAreArray<std::uint8_t>({0x7F, 0x06, 0x02, 0x00, 0x01, 0x02, 0x01, 0x00,
                                                                 0x02, 0x00, 0x04, 0x06, 0x08, 0x08}));
    EXPECT_EQ(three_byte.data.capacity(), 14u);
}

TEST(midi_ci, device_identity_block)
{
    midi::sysex7 message = make_midi_ci_message(11, 0x71, 1, 2, 0x7F);
    append_device_identity(message, {0x007E0000, 0x0081, 0x0002, 0x0FFFFFFF});
    EXPECT_THAT(std::vector(message.data.begin() + 12, message.data.end()),
                ElementsAreArray<std::uint8_t>({0x7E, 0x00, 0x00, 0x01, 0x01, 0x02, 0x00, 0x7F, 0x7F, 0x7F, 0x7F}));
    midi::sysex7 three_byte;
    append_device_identity(three_byte, {0x00002141, 0, 0, 0});
    EXPECT_THAT(std::vector(three_byte.data.begin(), three_byte.data.begin() + 3), ElementsAre(0x00, 0x21, 0x41));
}

}  // namespace
}  // namespace vq::midi_support
