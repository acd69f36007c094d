#pragma once

#include "kestrel2/midi/sequencer_port.hpp"

namespace VQ::Kestrel2 {

// A port of its own sequencer client on the ALSA sequencer.
class AlsaSequencerPort : public SequencerPort {
public:
    enum class Direction { Input, Output };

    // Opens the sequencer, names the client and creates the port; throws
    // std::system_error ("cannot open the ALSA sequencer: ...") when the
    // machine has no sequencer, std::runtime_error on other failures.
    AlsaSequencerPort(const std::string& clientName, const std::string& portName, Direction direction);
    ~AlsaSequencerPort() override;
    AlsaSequencerPort(const AlsaSequencerPort&) = delete;
    AlsaSequencerPort& operator=(const AlsaSequencerPort&) = delete;

    bool isOpen() const override { return m_sequencer != nullptr; }
    void close() override;
    void connect(const std::string& peer) override;
    bool output(snd_seq_event_t& event) override;
    bool input(snd_seq_event_t& event, int timeoutMs) override;

private:
    snd_seq_t* m_sequencer = nullptr;
    int m_port = -1;
    Direction m_direction;
};

}  // namespace VQ::Kestrel2
