#pragma once

#include "base/midi/universal_packet.hpp"

#include <cstddef>
#include <vector>

// MIDI as the coprocessor simulator sends it to the renderer.
namespace vq::odr::renderer::testing {

// Universal MIDI Packets as the MIDI channel carries them: words least
// significant byte first, only the words of each packet's message type.
inline std::vector<std::byte> midi_stream(const std::vector<midi::universal_packet>& packets)
{
    std::vector<std::byte> stream;
    for (const auto& packet : packets) {
        for (std::size_t word = 0; word < packet.word_count(); ++word) {
            for (int byte = 0; byte < 4; ++byte) {
                stream.push_back(static_cast<std::byte>(packet.words[word] >> (8 * byte)));
            }
        }
    }
    return stream;
}

}  // namespace vq::odr::renderer::testing
