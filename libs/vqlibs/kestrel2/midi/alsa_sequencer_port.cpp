/*
 * Wraps one ALSA sequencer client with a single port, used in one direction. The constructor opens
 * the client and creates the port, connect subscribes it to a peer, and output or input then moves
 * one event per call. The handle is the open state: close resets it to null, after which output
 * and input return false and connect throws.
 */
#include "kestrel2/midi/alsa_sequencer_port.hpp"

#include <poll.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace VQ::Kestrel2 {

namespace {

[[noreturn]] void fail(int error, const std::string& what)
{
    throw std::runtime_error("AlsaSequencerPort: " + what + ": " + snd_strerror(error));
}

}  // namespace

AlsaSequencerPort::AlsaSequencerPort(const std::string& clientName, const std::string& portName,
                                     Direction direction)
    : m_direction(direction)
{
    const int mode = direction == Direction::Input ? SND_SEQ_OPEN_INPUT : SND_SEQ_OPEN_OUTPUT;
    if (const int error = snd_seq_open(&m_sequencer, "default", mode, 0); error < 0) {
        m_sequencer = nullptr;
        // ALSA returns negative errno values, while the category expects positive ones: -2 is
        // passed as 2.
        throw std::system_error(-error, std::generic_category(), "AlsaSequencerPort: cannot open the ALSA sequencer");
    }
    snd_seq_set_client_name(m_sequencer, clientName.c_str());
    // Capabilities are seen from the other clients: they write to an input port and read from an
    // output port. The SUBS flags let them subscribe.
    const unsigned capabilities = direction == Direction::Input
                                      ? SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE
                                      : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    m_port = snd_seq_create_simple_port(m_sequencer, portName.c_str(), capabilities,
                                        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (m_port < 0) {
        // Saved first, because close sets m_port to -1. The close is needed here, since the
        // destructor does not run when the constructor throws.
        const int error = m_port;
        close();
        fail(error, "cannot create port \"" + portName + "\"");
    }
}

AlsaSequencerPort::~AlsaSequencerPort()
{
    close();
}

void AlsaSequencerPort::close()
{
    if (!m_sequencer)
        return;
    snd_seq_close(m_sequencer);
    m_sequencer = nullptr;
    m_port = -1;
}

void AlsaSequencerPort::connect(const std::string& peer)
{
    if (!m_sequencer)
        throw std::runtime_error("AlsaSequencerPort: the port is closed");
    snd_seq_addr_t address;
    if (const int error = snd_seq_parse_address(m_sequencer, &address, peer.c_str()); error < 0)
        fail(error, "no sequencer port \"" + peer + "\"");
    const int error = m_direction == Direction::Input
                          ? snd_seq_connect_from(m_sequencer, m_port, address.client, address.port)
                          : snd_seq_connect_to(m_sequencer, m_port, address.client, address.port);
    if (error < 0)
        fail(error, "cannot connect to \"" + peer + "\"");
}

bool AlsaSequencerPort::output(snd_seq_event_t& event)
{
    if (!m_sequencer)
        return false;
    // The event goes to the subscribers of this port, without a queue and past the library's
    // output buffer.
    snd_seq_ev_set_source(&event, m_port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    return snd_seq_event_output_direct(m_sequencer, &event) >= 0;
}

bool AlsaSequencerPort::input(snd_seq_event_t& event, int timeoutMs)
{
    if (!m_sequencer)
        return false;
    // Events already in the library's input buffer do not wake poll, so they are looked for first;
    // otherwise one could sit there for the whole time-out.
    if (snd_seq_event_input_pending(m_sequencer, 1) == 0) {
        std::vector<pollfd> descriptors(static_cast<std::size_t>(snd_seq_poll_descriptors_count(m_sequencer, POLLIN)));
        const int count = snd_seq_poll_descriptors(m_sequencer, descriptors.data(),
                                                   static_cast<unsigned>(descriptors.size()), POLLIN);
        if (poll(descriptors.data(), static_cast<nfds_t>(count), timeoutMs) <= 0)
            return false;
    }
    snd_seq_event_t* received = nullptr;
    if (snd_seq_event_input(m_sequencer, &received) < 0 || !received)
        return false;
    // Copies only the event structure. Variable data such as system-exclusive bytes stays in the
    // library's buffer and must be used before the next input.
    event = *received;
    return true;
}

}  // namespace VQ::Kestrel2
