/*
 * Takes an incoming universal message to its reply within one call. The entry point sorts by
 * sub-ID and length, the MIDI-CI handler then checks the address and the length each message type
 * needs, and property requests fetch their text from the resource methods. Bytes are read by index
 * without further checks, so every handler depends on the size tests made before it. Messages
 * addressed to another MUID get no reply, while malformed or unknown ones addressed here get a
 * negative acknowledge. All replies leave through send() on the function's own group.
 */
#include "base/midi/midi_ci.hpp"
#include "engines/midi_ci/midi_function.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <array>
#include <iterator>
#include <span>
#include <utility>

namespace vq::odr::renderer {
namespace {

namespace ms = vq::midi_support;

constexpr std::uint8_t general_information = 0x06;
constexpr std::uint8_t identity_request = 0x01;
constexpr std::uint8_t midi_ci = 0x0D;
constexpr std::uint8_t all_devices = 0x7F;
// All 28 bits set, which is four data bytes of 0x7F.
constexpr std::uint32_t broadcast_muid = 0x0FFFFFFF;

constexpr std::uint8_t capabilities_inquiry = 0x30;
constexpr std::uint8_t capabilities_reply = 0x31;
constexpr std::uint8_t get_property_data = 0x34;
constexpr std::uint8_t get_property_data_reply = 0x35;
constexpr std::uint8_t discovery = 0x70;
constexpr std::uint8_t discovery_reply = 0x71;
constexpr std::uint8_t invalidate_muid = 0x7E;
constexpr std::uint8_t negative_acknowledge = 0x7F;

constexpr std::uint8_t property_exchange_category = 0x08;
// Largest system-exclusive message we take in, as four 7-bit groups.
constexpr std::array<std::uint8_t, 4> receivable_sysex_size{0x00, 0x08, 0x00, 0x00};
// 16383 bytes, less than the response buffer holds, so a text can fit the buffer and still be too
// long to send.
constexpr std::size_t largest_property_body = 0x3FFF;
constexpr std::string_view not_found_header = R"({"status":404})";

std::uint32_t read_muid(const std::vector<std::uint8_t>& data, std::size_t index)
{
    // Four 7-bit groups, lowest first: 01 02 00 00 gives 1 + 2 * 128 = 257. The caller makes sure
    // that four bytes exist from `index` on.
    std::uint32_t muid = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        muid |= static_cast<std::uint32_t>(data[index + i] & 0x7F) << (7 * i);
    }
    return muid;
}

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    // Does not own the bytes; the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ms::device_identity identity_of(const abstract_midi_function_data_provider& provider)
{
    const midi_device_identity identity = provider.device_identity();
    return {identity.manufacturer_id, identity.family_id, identity.model_id, identity.version_id};
}

}  // namespace

std::string make_status_header(std::string_view key, int code)
{
    return fmt::format("{{\"{}\":{}}}", key, code);
}

void midi_function::send(midi::sysex7&& reply)
{
    sender_->send_sysex7(group_, std::move(reply));
}

void midi_function::handle_universal_sysex(const midi::sysex7& message)
{
    // The first data byte is the device ID and the second the sub-ID. The device ID is not tested,
    // so a request for any device is answered.
    if (message.manufacturer != midi::universal_non_real_time || message.data.size() < 2) {
        return;
    }
    const std::uint8_t sub_id_1 = message.data[1];
    if (sub_id_1 == general_information) {
        handle_identity_request(message);
    } else if (sub_id_1 == midi_ci && message.data.size() > 11) {
        // Twelve bytes make the common header: device ID, two sub-IDs, version, source MUID at 4
        // to 7 and destination MUID at 8 to 11. The reads in the handler need all of them.
        handle_midi_ci(message);
    }
}

void midi_function::handle_identity_request(const midi::sysex7& message)
{
    if (message.data.size() > 2 && message.data[2] == identity_request) {
        send(ms::make_identity_reply(identity_of(*dataProvider_)));
    }
}

void midi_function::handle_midi_ci(const midi::sysex7& message)
{
    const auto& data = message.data;
    const std::uint32_t destination = read_muid(data, 8);
    if (destination != muid_ && destination != broadcast_muid) {
        return;
    }
    const std::uint8_t version = data[3];
    const std::size_t size = data.size();
    // A case that has dealt with its message returns; one that finds it too short breaks out to
    // the negative acknowledge below the switch.
    switch (data[2]) {
    case capabilities_inquiry:
        // Version 1 needs 13 bytes, later versions 15. A version 2 inquiry of 14 bytes is refused.
        if (size > 12 && (size > 14 || version <= 1)) {
            auto reply = ms::make_midi_ci_message(3, capabilities_reply, muid_, read_muid(data, 4), all_devices);
            reply.data.insert(reply.data.end(), {0x01, 0x00, 0x00});
            send(std::move(reply));
            return;
        }
        break;
    case get_property_data:
        if (ms::is_valid_property_exchange_message(message)) {
            handle_get_property_data(message);
            return;
        }
        break;
    case discovery:
        // Version 2 adds the output path at index 28, which the reply echoes, so that byte must
        // exist before it is read.
        if (size >= (version >= 2 ? 29u : 28u)) {
            // The 18 counts the bytes appended below: 11 of identity, 1 category, 4 of size, the
            // output path and the group. Keep it in step with them.
            auto reply = ms::make_midi_ci_message(18, discovery_reply, muid_, read_muid(data, 4), all_devices);
            ms::append_device_identity(reply, identity_of(*dataProvider_));
            reply.data.push_back(property_exchange_category);
            reply.data.insert(reply.data.end(), receivable_sysex_size.begin(), receivable_sysex_size.end());
            reply.data.push_back(version >= 2 ? data[28] & 0x7F : 0);
            reply.data.push_back(group_);
            send(std::move(reply));
            return;
        }
        break;
    case invalidate_muid:
        if (size > 15) {
            // The MUID to drop is the one named after the header, not the destination. If it
            // belongs to another device, the message is accepted without any effect or reply.
            if (read_muid(data, 12) == muid_) {
                // Later replies carry the new value. The draw is random and can, very rarely,
                // return the old one.
                muid_ = make_muid();
            }
            return;
        }
        break;
    default:
        break;
    }
    send_negative_acknowledge(message);
}

void midi_function::send_negative_acknowledge(const midi::sysex7& request)
{
    const auto& data = request.data;
    auto reply = ms::make_midi_ci_message(10, negative_acknowledge, muid_, read_muid(data, 4), data[0]);
    // The request's sub-ID#2, status 0x01, status data and five detail bytes
    // zero, and no message text.
    reply.data.insert(reply.data.end(), {data[2], 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    send(std::move(reply));
}

void midi_function::handle_get_property_data(const midi::sysex7& inquiry)
{
    std::string_view header = ms::property_exchange_header(inquiry);
    const auto resource = ms::match_resource_request(header);
    // A header that matches no known resource still gets a property reply with status 404, not a
    // negative acknowledge.
    if (!resource) {
        send_property_reply(inquiry, 404, {});
        return;
    }
    switch (*resource) {
    case ms::resource_id::resource_list:
        send_property_reply(inquiry, 200, resource_list());
        break;
    case ms::resource_id::device_info:
        send_property_reply(inquiry, 200, device_info());
        break;
    case ms::resource_id::channel_list:
        send_property_reply(inquiry, 200, channel_list());
        break;
    case ms::resource_id::program_list:
    case ms::resource_id::all_ctrl_list:
    case ms::resource_id::json_schema:
        // Known resources that this keyboard does not serve.
        send_property_reply(inquiry, 404, {});
        break;
    }
}

void midi_function::send_property_reply(const midi::sysex7& inquiry, int status, std::string_view body)
{
    // The body's length travels in 14 bits and the body in a single chunk.
    if (body.size() > largest_property_body) {
        spdlog::error("midi_function: the property body of {} bytes does not fit into one reply", body.size());
        // The oversized body is dropped, but the host still gets an answer to its request.
        status = 404;
        body = {};
    }
    // `header` points into this string on success, so it has to live until the reply is built.
    const std::string served_header = status == 200 ? make_status_header("status", status) : std::string{};
    const std::string_view header = status == 200 ? std::string_view{served_header} : not_found_header;
    const auto& data = inquiry.data;
    // The inquiry's source MUID becomes the destination, and its request ID and device ID are
    // returned so that the host can pair the reply with its request.
    send(ms::make_property_exchange_message(get_property_data_reply, muid_, read_muid(data, 4), bytes_of(header), 1,
                                            1, bytes_of(body), data[12], data[0]));
}

}  // namespace vq::odr::renderer
