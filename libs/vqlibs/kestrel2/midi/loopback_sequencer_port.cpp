/*
 * Replaces the sequencer with an in-process queue: output copies an event onto a shared wire and
 * input takes the oldest one off, also across threads. The name given to connect is only recorded
 * and does not affect where events go.
 */
#include "kestrel2/midi/loopback_sequencer_port.hpp"

#include <chrono>
#include <stdexcept>

namespace VQ::Kestrel2 {

void LoopbackSequencerPort::Wire::push(const snd_seq_event_t& event)
{
    Entry entry{event, {}};
    // Such an event only points to its bytes, so they are copied and the sender may free its own
    // after push returns.
    if (snd_seq_ev_is_variable(&event)) {
        const auto* bytes = static_cast<const std::uint8_t*>(event.data.ext.ptr);
        entry.external.assign(bytes, bytes + event.data.ext.len);
    }
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(entry));
    }
    m_ready.notify_all();
}

bool LoopbackSequencerPort::Wire::pop(snd_seq_event_t& event, std::vector<std::uint8_t>& external, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // A negative time-out counts as 0 and does not wait.
    if (!m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                          [this] { return !m_events.empty(); }))
        return false;
    event = m_events.front().event;
    external = std::move(m_events.front().external);
    m_events.pop_front();
    return true;
}

LoopbackSequencerPort::LoopbackSequencerPort(std::shared_ptr<Wire> wire, std::function<void()> onClose)
    : m_wire(std::move(wire)), m_onClose(std::move(onClose))
{
}

void LoopbackSequencerPort::close()
{
    if (!m_open)
        return;
    // Cleared before the callback, so a close made from inside it returns at once.
    m_open = false;
    if (m_onClose)
        m_onClose();
}

void LoopbackSequencerPort::connect(const std::string& peer)
{
    if (!m_open)
        throw std::runtime_error("LoopbackSequencerPort: the port is closed");
    m_peer = peer;
}

bool LoopbackSequencerPort::output(snd_seq_event_t& event)
{
    if (!m_open)
        return false;
    m_wire->push(event);
    return true;
}

bool LoopbackSequencerPort::input(snd_seq_event_t& event, int timeoutMs)
{
    if (!m_open || !m_wire->pop(event, m_external, timeoutMs))
        return false;
    // The copied pointer still refers to the sender's memory, so it is redirected to m_external,
    // which the next event taken overwrites.
    if (snd_seq_ev_is_variable(&event))
        event.data.ext.ptr = m_external.data();
    return true;
}

}  // namespace VQ::Kestrel2
