#pragma once

#include "base/midi/abstract_midi_sender.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace vq::midi_support {

// Collects packets into a chunk of up to 128 and hands them downstream in one
// `send_universal_packets` call, so that a batch leaves as one write. With
// chunking off every send passes straight through; with chunking on sysex7
// messages are cut into SysEx7 packets and join the chunk. The chunk lives
// inside the object: collecting allocates nothing. Packets still in the chunk
// when the sender is destroyed are discarded.
class chunk_midi_sender : public abstract_midi_sender {
public:
    static constexpr std::uint32_t chunk_capacity = 128;

    // Switches chunking on for its lifetime; its end switches chunking off and
    // hands on what was collected. Scopes do not nest: the end of an inner scope
    // ends chunking for the outer one too.
    class scoped_chunking {
    public:
        explicit scoped_chunking(chunk_midi_sender& sender);
        ~scoped_chunking();
        scoped_chunking(const scoped_chunking&) = delete;
        scoped_chunking& operator=(const scoped_chunking&) = delete;

    private:
        chunk_midi_sender& sender_;
    };

    explicit chunk_midi_sender(std::shared_ptr<abstract_midi_sender> downstream);
    chunk_midi_sender(const chunk_midi_sender&) = delete;
    chunk_midi_sender& operator=(const chunk_midi_sender&) = delete;

    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

    bool chunking() const { return chunking_; }
    void set_chunking(bool on) { chunking_ = on; }
    // Hands the collected packets downstream in one call, if there are any.
    void flush();

private:
    void append(const midi::universal_packet& packet);

    std::array<midi::universal_packet, chunk_capacity> chunk_;
    std::uint32_t count_ = 0;
    std::shared_ptr<abstract_midi_sender> downstream_;
    bool chunking_ = false;
};

}  // namespace vq::midi_support
