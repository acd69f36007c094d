#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "engines/din/din_midi_overload_monitor.hpp"
#include "engines/queue/abstract_midi_handler.hpp"

#include <atomic>
#include <memory>

// The roads of MIDI towards the coprocessor, all on the MIDI thread, which
// alone writes the MIDI channel.
namespace vq::odr::renderer {

class STMIntercoreIO;

// Writes to the coprocessor's MIDI channel; a span in one write.
class coprocessor_midi_link final : public vq::midi_support::abstract_midi_sender {
public:
    explicit coprocessor_midi_link(STMIntercoreIO& intercoreIO) : intercoreIO_(intercoreIO) {}

    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

private:
    STMIntercoreIO& intercoreIO_;
};

// The consumer of the MIDI output queue: hands every entry to the link, a
// batch of packets in one write.
class midi_output_queue_consumer final : public abstract_midi_handler {
public:
    explicit midi_output_queue_consumer(vq::midi_support::abstract_midi_sender& link) : link_(link) {}

    void handle_universal_packet(const midi::universal_packet& packet) override;
    void handle_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void handle_universal_packets(std::span<const midi::universal_packet> packets) override;

private:
    vq::midi_support::abstract_midi_sender& link_;
};

// The MIDI sender of the code that runs on the MIDI thread (the MIDI engine):
// writes straight to the link. While the DIN mirror is set every packet of a
// group is also written as a copy on group 3, the DIN output's; what goes to
// the DIN output is counted by the overload monitor. System-exclusive
// messages, and the utility and stream messages, which address no group, are
// neither mirrored nor counted.
class midi_thread_midi_sender final : public vq::midi_support::abstract_midi_sender {
public:
    static constexpr std::uint8_t din_group = 3;

    // The monitor may be built after the sender; it is used from the first send.
    midi_thread_midi_sender(vq::midi_support::abstract_midi_sender& link, din_midi_overload_monitor& dinMonitor,
                            const std::atomic_flag& dinMirror);

    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

private:
    bool mirrored() const { return dinMirror_.test(std::memory_order_relaxed); }
    void mirror(const midi::universal_packet& packet);

    vq::midi_support::abstract_midi_sender& link_;
    din_midi_overload_monitor& dinMonitor_;
    const std::atomic_flag& dinMirror_;
};

}  // namespace vq::odr::renderer
