#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/universal_packet.hpp"
#include "board/info/abstract_midi_function_data_provider.hpp"

// The keyboard's answers to a host's UMP stream messages: one MIDI 2.0
// endpoint with four static function blocks ("Main", "DAW", "EXT IN",
// "EXT OUT", one group each) that speaks the MIDI 1.0 protocol. Replies go out
// at once through the sender. MIDI thread.
namespace vq::odr::renderer {

// A stream packet (message type 0xF) from the host: Endpoint Discovery,
// Stream Configuration Request and Notification, Function Block Discovery.
// Other statuses are ignored.
void handle_ump_stream_message(const midi::universal_packet& packet, vq::midi_support::abstract_midi_sender& sender,
                               const abstract_midi_function_data_provider& provider);

// Endpoint info, device identity, endpoint name, product instance id and
// stream configuration, each when its bit of the filter is set, in that order.
void handle_endpoint_discovery(const midi::universal_packet& packet, vq::midi_support::abstract_midi_sender& sender,
                               const abstract_midi_function_data_provider& provider);

// Info and name of the requested block, or of every block for 0xFF.
void handle_function_block_discovery(const midi::universal_packet& packet,
                                     vq::midi_support::abstract_midi_sender& sender);

}  // namespace vq::odr::renderer
