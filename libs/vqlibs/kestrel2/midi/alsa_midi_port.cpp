/*
 * Carries MIDI bytes to and from a sequencer port that each object owns. Outgoing bytes are
 * encoded into events and handed to the port. Incoming events are decoded into short messages or,
 * for system-exclusive data, joined from their pieces, and reach a callback on the thread that
 * called receive. The constructors without a port argument build the ALSA one and delegate, so
 * another SequencerPort can take its place.
 */
#include "kestrel2/midi/alsa_midi_port.hpp"

#include "kestrel2/midi/alsa_sequencer_port.hpp"
#include "kestrel2/midi/sysex_message.hpp"

namespace VQ::Kestrel2 {

AlsaMIDIPort::AlsaMIDIPort(std::unique_ptr<SequencerPort> port, std::string clientName, std::string portName)
    : m_port(std::move(port)), m_clientName(std::move(clientName)), m_portName(std::move(portName))
{
}

void AlsaMIDIPort::connect(const std::string& peer)
{
    m_port->connect(peer);
    // Reached only when connect did not throw, so a failed attempt keeps the earlier peer name.
    m_peerName = peer;
}

AlsaMIDIOutPort::AlsaMIDIOutPort(const std::string& clientName, const std::string& portName)
    : AlsaMIDIOutPort(std::make_unique<AlsaSequencerPort>(clientName, portName, AlsaSequencerPort::Direction::Output),
                      clientName, portName)
{
}

AlsaMIDIOutPort::AlsaMIDIOutPort(std::unique_ptr<SequencerPort> port, const std::string& clientName,
                                 const std::string& portName)
    : AlsaMIDIPort(std::move(port), clientName, portName), m_encoder(std::make_unique<MidiEventCoder>())
{
}

AlsaMIDIOutPort::~AlsaMIDIOutPort()
{
    if (m_port->isOpen())
        m_port->close();
}

bool AlsaMIDIOutPort::send(const std::uint8_t* bytes, std::size_t length)
{
    if (!m_port->isOpen())
        return false;
    return m_encoder->encode(bytes, length, [this](snd_seq_event_t& event) { return m_port->output(event); });
}

bool AlsaMIDIOutPort::send(const SysExMessage& message)
{
    std::vector<std::uint8_t> bytes(message.serializedSize());
    int position = 0;
    // A nonzero result means that serializing failed, and nothing is sent.
    if (message.serialize(bytes.data(), static_cast<unsigned>(bytes.size()), position) != 0)
        return false;
    return send(bytes.data(), bytes.size());
}

AlsaMIDIInPort::AlsaMIDIInPort(const std::string& clientName, const std::string& portName, Callback onMessage,
                               Callback onSysEx)
    : AlsaMIDIInPort(std::make_unique<AlsaSequencerPort>(clientName, portName, AlsaSequencerPort::Direction::Input),
                     clientName, portName, std::move(onMessage), std::move(onSysEx))
{
}

AlsaMIDIInPort::AlsaMIDIInPort(std::unique_ptr<SequencerPort> port, const std::string& clientName,
                               const std::string& portName, Callback onMessage, Callback onSysEx)
    : AlsaMIDIPort(std::move(port), clientName, portName),
      m_decoder(std::make_unique<MidiEventCoder>()),
      m_onMessage(std::move(onMessage)),
      m_onSysEx(std::move(onSysEx))
{
}

AlsaMIDIInPort::~AlsaMIDIInPort()
{
    if (m_port->isOpen()) {
        m_running.store(false, std::memory_order_seq_cst);
        m_port->close();
    }
}

// ALSA may split a long system-exclusive message over several events: F0 01 02 and then 03 F7 give
// one callback with five bytes.
void AlsaMIDIInPort::collectSysEx(const std::uint8_t* bytes, std::size_t length)
{
    if (length == 0)
        return;
    if (bytes[0] == 0xF0) {  // a new message
        m_buffer.clear();
        m_discarding = false;
    }
    if (!m_discarding) {
        // Exactly 65536 bytes still fit. With 65500 held, 100 more do not, and pieces are then
        // skipped until one ends with F7 or a new one starts with F0.
        if (m_buffer.size() + length > kMaxSysExBytes) {
            m_buffer.clear();
            m_discarding = true;
        } else {
            m_buffer.insert(m_buffer.end(), bytes, bytes + length);
        }
    }
    if (bytes[length - 1] != 0xF7)
        return;
    // A buffer that does not begin with F0 started in the middle of a message and is dropped.
    if (!m_discarding && !m_buffer.empty() && m_buffer.front() == 0xF0 && m_onSysEx)
        m_onSysEx(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    m_discarding = false;
}

bool AlsaMIDIInPort::receive(int timeoutMs)
{
    snd_seq_event_t event;
    if (!m_port->input(event, timeoutMs))
        return false;
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        collectSysEx(static_cast<const std::uint8_t*>(event.data.ext.ptr), event.data.ext.len);
        return true;
    }
    std::uint8_t bytes[16];
    if (const std::size_t length = m_decoder->decode(event, bytes, sizeof bytes); length > 0 && m_onMessage)
        m_onMessage(bytes, length);
    // True means that an event was taken, even if it completed no message or has no callback.
    return true;
}

void AlsaMIDIInPort::run()
{
    // The time-out of 100 ms bounds how long a call to stop goes unnoticed while no event arrives.
    while (m_running.load() && m_port->isOpen())
        receive(100);
}

}  // namespace VQ::Kestrel2
