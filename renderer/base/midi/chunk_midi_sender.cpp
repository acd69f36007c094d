/*
 * Each send checks the chunking flag: it either goes downstream within the call or ends up in
 * append, which fills a fixed array. Single packets, spans and sysex7 share that array, so their
 * order is kept. The array is emptied by flush, when it is full or when a scope ends.
 */
#include "base/midi/chunk_midi_sender.hpp"

#include "base/midi/sysex7_conversion.hpp"

#include <utility>

namespace vq::midi_support {

chunk_midi_sender::scoped_chunking::scoped_chunking(chunk_midi_sender& sender) : sender_(sender)
{
    sender_.set_chunking(true);
}

chunk_midi_sender::scoped_chunking::~scoped_chunking()
{
    sender_.set_chunking(false);
    // Switching chunking off sends nothing by itself; without this call the packets would stay
    // behind while later sends pass them.
    sender_.flush();
}

chunk_midi_sender::chunk_midi_sender(std::shared_ptr<abstract_midi_sender> downstream)
    : downstream_(std::move(downstream))
{
}

void chunk_midi_sender::send_universal_packet(const midi::universal_packet& packet)
{
    if (!chunking_) {
        downstream_->send_universal_packet(packet);
        return;
    }
    append(packet);
}

void chunk_midi_sender::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    if (!chunking_) {
        downstream_->send_universal_packets(packets);
        return;
    }
    for (const auto& packet : packets)
        append(packet);
}

void chunk_midi_sender::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    if (!chunking_) {
        downstream_->send_sysex7(group, std::move(message));
        return;
    }
    send_sysex7(group, static_cast<const midi::sysex7&>(message));
}

void chunk_midi_sender::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    if (!chunking_) {
        downstream_->send_sysex7(group, message);
        return;
    }
    for_each_sysex7_packet(group, message, [this](const midi::universal_packet& packet) { append(packet); });
}

void chunk_midi_sender::flush()
{
    if (count_ == 0)
        return;
    // Reset before the call, so that an exception from downstream does not leave the same packets
    // to be sent again.
    const std::uint32_t count = std::exchange(count_, 0);
    downstream_->send_universal_packets(std::span(chunk_.data(), count));
}

void chunk_midi_sender::append(const midi::universal_packet& packet)
{
    // The index stays below 128 because a full chunk is flushed at once. Of 130 packets, 128 leave
    // from here and 2 wait for the next flush.
    chunk_[count_++] = packet;
    if (count_ == chunk_capacity)
        flush();
}

}  // namespace vq::midi_support
