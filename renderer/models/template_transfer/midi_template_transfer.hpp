#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <fmt/format.h>
#include <msgpack.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

// MIDI templates on their way between the keyboard and the host: the device
// sends "midi_template_transfer_event", the host answers with
// "midi_template_transfer_response"; both carry this record, always with
// text keys and names.
namespace vq::odr::protocol {

enum class midi_template_transfer_command : std::uint8_t {
    import_request = 0,
    export_request = 1,
    import_response = 2,
    export_response = 3,
    abort = 4,
};

std::string_view midi_template_transfer_command_name(midi_template_transfer_command command);

struct midi_template_transfer_event {
    midi_template_transfer_command command = midi_template_transfer_command::import_request;
    std::vector<midi_mappings::midi_template> data;
    friend bool operator==(const midi_template_transfer_event&, const midi_template_transfer_event&) = default;
};

// Keys and the command as text only, also when a registry is given; missing
// keys are logged and keep their defaults. Throws msgpack::type_error.
midi_template_transfer_event convert_midi_template_transfer_event(const msgpack::object& object,
                                                                  const msgpack_support::symbol_registry* registry);

// Appends the record as a map of 2: "command", then "data".
void pack_midi_template_transfer_event(codec::record_packer& packer, const midi_template_transfer_event& event);

}  // namespace vq::odr::protocol

// "midi_template_transfer_event(command: abort, data: ...)" with every
// template in its log form.
template <>
struct fmt::formatter<vq::odr::protocol::midi_template_transfer_event> : fmt::formatter<std::string_view> {
    format_context::iterator format(const vq::odr::protocol::midi_template_transfer_event& event,
                                    format_context& context) const;
};
