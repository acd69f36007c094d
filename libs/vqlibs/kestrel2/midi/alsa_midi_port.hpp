#pragma once

#include "kestrel2/midi/midi_event_coder.hpp"
#include "kestrel2/midi/sequencer_port.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {

class SysExMessage;

// A MIDI port on the ALSA sequencer. It owns its back-end port; closing or
// destroying the port object closes that.
class AlsaMIDIPort {
public:
    virtual ~AlsaMIDIPort() = default;
    AlsaMIDIPort(const AlsaMIDIPort&) = delete;
    AlsaMIDIPort& operator=(const AlsaMIDIPort&) = delete;

    bool isOpen() const { return m_port->isOpen(); }
    // Connects to a peer port ("client:port" or a client name); throws
    // std::runtime_error with the reason when that fails.
    void connect(const std::string& peer);

    const std::string& clientName() const { return m_clientName; }
    const std::string& portName() const { return m_portName; }
    // The peer last connected to; empty before.
    const std::string& peerName() const { return m_peerName; }

protected:
    AlsaMIDIPort(std::unique_ptr<SequencerPort> port, std::string clientName, std::string portName);

    std::unique_ptr<SequencerPort> m_port;
    std::string m_clientName;
    std::string m_portName;
    std::string m_peerName;
};

class AlsaMIDIOutPort : public AlsaMIDIPort {
public:
    // Opens a port on the ALSA sequencer; throws std::system_error when the
    // machine has no sequencer.
    AlsaMIDIOutPort(const std::string& clientName, const std::string& portName);
    AlsaMIDIOutPort(std::unique_ptr<SequencerPort> port, const std::string& clientName, const std::string& portName);
    // Closes the port when it is open, then releases the event coder.
    ~AlsaMIDIOutPort() override;

    // Sends complete MIDI messages; false when the port failed or is closed.
    bool send(const std::uint8_t* bytes, std::size_t length);
    bool send(const SysExMessage& message);

private:
    std::unique_ptr<MidiEventCoder> m_encoder;
};

class AlsaMIDIInPort : public AlsaMIDIPort {
public:
    // Called with one complete message: a channel or system message, or a
    // whole system-exclusive message from F0 to F7.
    using Callback = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
    // System-exclusive messages longer than this are dropped.
    static constexpr std::size_t kMaxSysExBytes = 64 * 1024;

    AlsaMIDIInPort(const std::string& clientName, const std::string& portName, Callback onMessage,
                   Callback onSysEx);
    AlsaMIDIInPort(std::unique_ptr<SequencerPort> port, const std::string& clientName, const std::string& portName,
                   Callback onMessage, Callback onSysEx);
    // Clears the running flag and closes the port when it is open, then
    // destroys the buffer, the callbacks and the event decoder. The thread
    // that runs `run` must have ended before.
    ~AlsaMIDIInPort() override;

    // Waits up to `timeoutMs` for one event and delivers what it completes;
    // false on a time-out or a closed port.
    bool receive(int timeoutMs);
    // Receives on the calling thread until the port closes or `stop` is
    // called (also before: run then returns at once).
    void run();
    void stop() { m_running.store(false); }
    bool isRunning() const { return m_running.load(); }

private:
    void collectSysEx(const std::uint8_t* bytes, std::size_t length);

    std::unique_ptr<MidiEventCoder> m_decoder;
    std::atomic<bool> m_running{true};
    Callback m_onMessage;
    Callback m_onSysEx;
    std::vector<std::uint8_t> m_buffer;  // the system-exclusive message being received
    bool m_discarding = false;           // of an over-long one, until its end
};

}  // namespace VQ::Kestrel2
