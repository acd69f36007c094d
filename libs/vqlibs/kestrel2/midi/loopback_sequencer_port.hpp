#pragma once

#include "kestrel2/midi/sequencer_port.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace VQ::Kestrel2 {

// A sequencer port in memory: what one port outputs on a wire, every port on
// that wire can input, in order. Stands in for the ALSA sequencer where the
// machine has none.
class LoopbackSequencerPort : public SequencerPort {
public:
    class Wire {
    public:
        void push(const snd_seq_event_t& event);
        // Waits up to `timeoutMs`; false on a time-out.
        bool pop(snd_seq_event_t& event, std::vector<std::uint8_t>& external, int timeoutMs);

    private:
        struct Entry {
            snd_seq_event_t event;
            std::vector<std::uint8_t> external;
        };
        std::mutex m_mutex;
        std::condition_variable m_ready;
        std::deque<Entry> m_events;
    };

    // `onClose` runs each time an open port is closed.
    explicit LoopbackSequencerPort(std::shared_ptr<Wire> wire, std::function<void()> onClose = {});

    bool isOpen() const override { return m_open; }
    void close() override;
    void connect(const std::string& peer) override;
    bool output(snd_seq_event_t& event) override;
    bool input(snd_seq_event_t& event, int timeoutMs) override;

    const std::string& peer() const { return m_peer; }

private:
    std::shared_ptr<Wire> m_wire;
    std::function<void()> m_onClose;
    std::vector<std::uint8_t> m_external;  // of the event last input
    std::string m_peer;
    bool m_open = true;
};

}  // namespace VQ::Kestrel2
