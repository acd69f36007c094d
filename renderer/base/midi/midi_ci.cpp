/*
 * Builds and checks MIDI-CI and identity messages, whose numbers are split into 7-bit bytes.
 * make_midi_ci_message writes the common 12-byte start, and make_property_exchange_message appends
 * its own fields to it. On the receiving side, is_valid_property_exchange_message has to accept a
 * message before property_exchange_header is called, since that one reads at fixed offsets without
 * checking. The header view it returns can then go to match_resource_request.
 */
#include "base/midi/midi_ci.hpp"

#include <array>
#include <initializer_list>
#include <vector>

namespace vq::midi_support {
namespace {

constexpr std::uint8_t midi_ci = 0x0D;
constexpr std::uint8_t midi_ci_version = 0x02;
// Four single bytes plus two MUIDs of four bytes each. The manufacturer is held outside `data` and
// does not count.
constexpr std::size_t midi_ci_header_size = 12;
// Bytes of a property-exchange message besides its header and property data.
constexpr std::size_t property_exchange_fixed_size = 21;

constexpr std::uint8_t general_information = 0x06;
constexpr std::uint8_t identity_reply = 0x02;
constexpr std::uint8_t all_devices = 0x7F;

// The order matters: match_resource_request turns the position of a name straight into a
// resource_id.
constexpr std::array<std::string_view, 6> resource_names{"ResourceList", "DeviceInfo",  "ChannelList",
                                                         "ProgramList",  "AllCtrlList", "JSONSchema"};

void append(std::vector<std::uint8_t>& data, std::initializer_list<std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes)
        data.push_back(byte);
}

// Writes the lowest group first: 300 in two groups becomes 0x2C, 0x02. Higher bits are dropped, so
// two groups hold at most 16383.
void append_7bit_groups(std::vector<std::uint8_t>& data, std::uint32_t value, int groups)
{
    for (int i = 0; i < groups; ++i)
        data.push_back(static_cast<std::uint8_t>((value >> (7 * i)) & 0x7F));
}

// Reverses a two-group write: 0x2C, 0x02 gives 44 + 2 * 128 = 300. The caller makes sure that
// index + 1 is inside the data.
std::size_t read_14bit(const std::vector<std::uint8_t>& data, std::size_t index)
{
    return (data[index] & 0x7Fu) | (data[index + 1] & 0x7Fu) << 7;
}

}  // namespace

midi::sysex7 make_midi_ci_message(std::size_t extra_capacity, std::uint8_t sub_id_2, std::uint32_t source_muid,
                                  std::uint32_t destination_muid, std::uint8_t device_id)
{
    midi::sysex7 message{midi::universal_non_real_time, {}};
    auto& data = message.data;
    // Only reserves room for what the caller will append; the returned data is 12 bytes long.
    data.reserve(midi_ci_header_size + extra_capacity);
    append(data, {device_id, midi_ci, sub_id_2, midi_ci_version});
    append_7bit_groups(data, source_muid, 4);
    append_7bit_groups(data, destination_muid, 4);
    return message;
}

// Header and property data are copied as they are, so their bytes must already be 7-bit, and each
// may have at most 16383 bytes to fit its size field.
midi::sysex7 make_property_exchange_message(std::uint8_t sub_id_2, std::uint32_t source_muid,
                                            std::uint32_t destination_muid, std::span<const std::uint8_t> header,
                                            std::uint16_t number_of_chunks, std::uint16_t this_chunk,
                                            std::span<const std::uint8_t> property_data, std::uint8_t request_id,
                                            std::uint8_t device_id)
{
    // The 9 bytes are the request id and four two-byte numbers: header size, chunk count, chunk
    // number and property data size.
    auto message = make_midi_ci_message(header.size() + property_data.size() + 9, sub_id_2, source_muid,
                                        destination_muid, device_id);
    auto& data = message.data;
    data.push_back(request_id & 0x7F);
    append_7bit_groups(data, static_cast<std::uint32_t>(header.size()), 2);
    data.insert(data.end(), header.begin(), header.end());
    append_7bit_groups(data, number_of_chunks, 2);
    append_7bit_groups(data, this_chunk, 2);
    append_7bit_groups(data, static_cast<std::uint32_t>(property_data.size()), 2);
    data.insert(data.end(), property_data.begin(), property_data.end());
    return message;
}

bool is_valid_property_exchange_message(const midi::sysex7& message)
{
    const auto& data = message.data;
    // The size test comes before data[1] is read and also covers the header size field at 13 and
    // 14.
    if (message.manufacturer != midi::universal_non_real_time || data.size() < property_exchange_fixed_size ||
        data[1] != midi_ci)
        return false;
    const std::uint8_t sub_id_2 = data[2];
    if ((sub_id_2 < 0x34 || sub_id_2 > 0x39) && sub_id_2 != 0x3F)
        return false;
    const std::size_t header_size = read_14bit(data, 13);
    // The remaining fields move with the header, so this must hold before they are read. With a
    // header of 10 bytes they start at 25, 27 and 29, and at least 31 bytes are needed.
    if (header_size + property_exchange_fixed_size > data.size())
        return false;
    const std::size_t chunks = read_14bit(data, 15 + header_size);
    const std::size_t chunk = read_14bit(data, 17 + header_size);
    const std::size_t property_size = read_14bit(data, 19 + header_size);
    // A chunk count of 0 sets no upper limit for the chunk number.
    if (chunks != 0 && chunk > chunks)
        return false;
    // A header is accepted only in chunk 0 or 1, and property data only from chunk 1 on.
    if (header_size != 0 && chunk > 1)
        return false;
    if (property_size != 0 && chunk == 0)
        return false;
    // Bytes after the property data are tolerated.
    return header_size + property_exchange_fixed_size + property_size <= data.size();
}

// The view points into the message's own data and is valid only while that data is neither changed
// nor destroyed.
std::string_view property_exchange_header(const midi::sysex7& message)
{
    return {reinterpret_cast<const char*>(message.data.data()) + 15, read_14bit(message.data, 13)};
}

// Consumes what it matches: {"resource":"DeviceInfo"} returns id 1 and leaves } in `header`. If
// the prefix fits but the name is unknown, the prefix has still been removed.
std::optional<resource_id> match_resource_request(std::string_view& header)
{
    constexpr std::string_view prefix = "{\"resource\":\"";
    if (!header.starts_with(prefix))
        return std::nullopt;
    header.remove_prefix(prefix.size());
    for (std::size_t id = 0; id < resource_names.size(); ++id) {
        const std::string_view name = resource_names[id];
        // The length test keeps the index in range and asks for at least one character after the
        // closing quote. The quote keeps a longer name from matching one that it merely starts
        // with.
        if (header.size() > name.size() + 1 && header[name.size()] == '"' && header.starts_with(name)) {
            header.remove_prefix(name.size() + 1);
            return static_cast<resource_id>(id);
        }
    }
    return std::nullopt;
}

void append_device_identity(midi::sysex7& message, const device_identity& identity)
{
    auto& data = message.data;
    // The manufacturer goes out highest byte first, unlike the numbers after it: 0x123456 becomes
    // 0x12, 0x34, 0x56.
    data.push_back(static_cast<std::uint8_t>((identity.manufacturer >> 16) & 0x7F));
    data.push_back(static_cast<std::uint8_t>((identity.manufacturer >> 8) & 0x7F));
    data.push_back(static_cast<std::uint8_t>(identity.manufacturer & 0x7F));
    append_7bit_groups(data, identity.family, 2);
    append_7bit_groups(data, identity.model, 2);
    append_7bit_groups(data, identity.version, 4);
}

midi::sysex7 make_identity_reply(std::uint32_t manufacturer, std::uint16_t family, std::uint16_t model,
                                 std::uint32_t version, std::uint8_t device_id)
{
    // A non-zero top byte means a one-byte identifier, and the lower 16 bits are ignored: 0x7D0000
    // is sent as 0x7D. Otherwise a zero byte leads two more, so 0x001234 is sent as 0x00, 0x12,
    // 0x34 and the message grows from 12 to 14 bytes.
    const bool one_byte_identifier = manufacturer >= 0x10000;
    midi::sysex7 message{midi::universal_non_real_time, {}};
    auto& data = message.data;
    data.reserve(one_byte_identifier ? 12 : 14);
    append(data, {device_id, general_information, identity_reply});
    if (one_byte_identifier) {
        data.push_back(static_cast<std::uint8_t>((manufacturer >> 16) & 0x7F));
    } else {
        data.push_back(0x00);
        append_7bit_groups(data, manufacturer >> 8, 1);
        append_7bit_groups(data, manufacturer, 1);
    }
    append_7bit_groups(data, family, 2);
    append_7bit_groups(data, model, 2);
    append_7bit_groups(data, version, 4);
    return message;
}

midi::sysex7 make_identity_reply(const device_identity& identity)
{
    return make_identity_reply(identity.manufacturer, identity.family, identity.model, identity.version,
                               all_devices);
}

}  // namespace vq::midi_support
