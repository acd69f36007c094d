/*
 * Ties the transfer record to the shared codec: one name table for the command and one field list
 * serve both directions. Reading and packing only hand the record to read_record and write_record,
 * so the wire form is decided by the two specializations. The formatter takes the command from the
 * same name table and leaves the templates' text to midi_template_list_text.
 */
#include "models/template_transfer/midi_template_transfer.hpp"

#include "models/codec/record_codec.hpp"
#include "models/template_transfer/midi_template_text.hpp"
#include "models/midi_mappings/midi_template_codec.hpp"

namespace vq::odr::codec {

using namespace protocol;

template <>
struct enum_names<midi_template_transfer_command> {
    // A name's position must equal its enum value: export_response is 3 and takes the fourth name.
    // Reordering one side alone would silently swap commands on the wire and in the log.
    static constexpr name_list<5> names{"import_request", "export_request", "import_response", "export_response",
                                        "abort"};
};

template <>
struct record_layout<midi_template_transfer_event> {
    static constexpr key_form keys = key_form::text_only;
    // The order of the fields here is the order in which they are written.
    static constexpr std::tuple fields{field{"command", &midi_template_transfer_event::command},
                                       field{"data", &midi_template_transfer_event::data}};
};

}  // namespace vq::odr::codec

namespace vq::odr::protocol {

std::string_view midi_template_transfer_command_name(midi_template_transfer_command command)
{
    return codec::enum_names<midi_template_transfer_command>::names.at(static_cast<std::size_t>(command));
}

midi_template_transfer_event convert_midi_template_transfer_event(const msgpack::object& object,
                                                                  const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<midi_template_transfer_event>(object, registry);
}

void pack_midi_template_transfer_event(codec::record_packer& packer, const midi_template_transfer_event& event)
{
    codec::write_record(packer, nullptr, event);
}

}  // namespace vq::odr::protocol

fmt::format_context::iterator fmt::formatter<vq::odr::protocol::midi_template_transfer_event>::format(
    const vq::odr::protocol::midi_template_transfer_event& event, format_context& context) const
{
    return fmt::format_to(context.out(), "midi_template_transfer_event(command: {}, data: {})",
                          vq::odr::protocol::midi_template_transfer_command_name(event.command),
                          vq::odr::midi_mappings::midi_template_list_text(event.data));
}
