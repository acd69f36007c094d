/*
 * Rebuilds whole system-exclusive messages from packets that carry up to six bytes each. feed
 * checks a packet against the current state, reserves space, passes the bytes one by one to take,
 * which splits identifier from data, and calls the callback when the message ends. restart returns
 * to the idle state after completion, an error or an interrupted message.
 */
#include "base/midi/sysex7_assembler.hpp"

#include "base/midi/sysex7_packet_writer.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vq::midi_support {
namespace {

constexpr std::size_t kept_storage = 16384;
constexpr std::size_t smallest_storage = 128;

}  // namespace

sysex7_assembler::sysex7_assembler(std::uint32_t maximum_size, callback on_message)
    : maximum_size_(maximum_size), on_message_(std::move(on_message))
{
}

void sysex7_assembler::reset()
{
    // Clearing also gives the vector a known state after the callback may have moved from it.
    // Storage up to kept_storage is reused for the next message; the swap releases anything
    // larger.
    message_.manufacturer = 0;
    message_.data.clear();
    if (message_.data.capacity() > kept_storage)
        std::vector<std::uint8_t>().swap(message_.data);
}

void sysex7_assembler::restart()
{
    reset();
    state_ = state::idle;
    identifier_state_ = identifier_state::first;
}

sysex7_assembler::outcome sysex7_assembler::feed(const midi::universal_packet& packet)
{
    const std::uint32_t w0 = packet.words[0];
    const auto status = static_cast<midi::sysex7_status>((w0 >> 20) & 0x0F);
    const std::uint32_t count = (w0 >> 16) & 0x0F;
    // Such packets return before any state changes, so a message in progress survives other
    // packets in between.
    if (packet.message_type() != midi::message_type_sysex7 || status > midi::sysex7_status::end || count > 6)
        return outcome::ignored;

    const bool opens = status == midi::sysex7_status::complete || status == midi::sysex7_status::start;
    // A continuation or end without a start has nothing to join. This also skips the rest of a
    // message that was given up as too long.
    if (!opens && state_ != state::in_progress) {
        restart();
        return outcome::ignored;
    }
    // A new opening packet drops the unfinished message without reporting it.
    if (opens && state_ != state::idle)
        restart();

    // Space for the whole packet is checked before the first byte is taken, so the appends below
    // need no further allocation.
    if (!make_room(count)) {
        restart();
        return outcome::too_long;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        take(midi::sysex7_packet_byte(packet, i));

    if (status == midi::sysex7_status::complete || status == midi::sysex7_status::end) {
        if (on_message_)
            on_message_(std::move(message_));
        restart();
        return outcome::completed;
    }
    state_ = state::in_progress;
    return outcome::pending;
}

bool sysex7_assembler::make_room(std::uint32_t bytes)
{
    auto& data = message_.data;
    if (data.capacity() - data.size() >= bytes)
        return true;
    // Storage doubles from 128 bytes up to maximum_size_, where 0 means no limit. With a limit of
    // 200, growth goes from 128 to 200; at 198 bytes six more no longer fit and the result is
    // false.
    std::size_t capacity = std::max(data.capacity() * 2, smallest_storage);
    if (maximum_size_ != 0)
        capacity = std::min<std::size_t>(capacity, maximum_size_);
    // The first comparison keeps the unsigned subtraction from wrapping.
    if (capacity < data.size() || capacity - data.size() < bytes)
        return false;
    data.reserve(capacity);
    return true;
}

// The identifier may be split across packets, hence the stored state. A first byte 0x7E gives
// 0x007E0000 at once; the bytes 0x00 0x20 0x33 give 0x00002033 after the third. Everything later
// is data.
void sysex7_assembler::take(std::uint8_t byte)
{
    switch (identifier_state_) {
    case identifier_state::first:
        if (byte != 0) {
            message_.manufacturer = std::uint32_t{byte} << 16;
            identifier_state_ = identifier_state::data;
        } else {
            identifier_state_ = identifier_state::second_of_three;
        }
        break;
    case identifier_state::second_of_three:
        message_.manufacturer = std::uint32_t{byte} << 8;
        identifier_state_ = identifier_state::third_of_three;
        break;
    case identifier_state::third_of_three:
        message_.manufacturer |= byte;
        identifier_state_ = identifier_state::data;
        break;
    case identifier_state::data:
        message_.data.push_back(byte);
        break;
    }
}

}  // namespace vq::midi_support
