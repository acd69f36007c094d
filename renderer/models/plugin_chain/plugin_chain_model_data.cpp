#include "models/plugin_chain/plugin_chain_model_data.hpp"

#include "base/msgpack_support/registered_symbol.hpp"
#include "models/codec/record_codec.hpp"

#include <iterator>

namespace vq::odr::codec {

template <>
struct enum_names<models::plugin_type> {
    static constexpr name_list<2> names{"fx", "instrument"};
};

template <>
struct enum_names<models::vts_version> {
    static constexpr name_list<3> names{"non_vts", "vts1", "vts2"};
};

template <>
struct record_layout<models::plugin_chain_entry> {
    using record = models::plugin_chain_entry;
    static constexpr std::tuple fields{
        field{"name", &record::name},
        field{"identifier", &record::identifier},
        field{"can_bypass", &record::can_bypass},
        field{"bypass_enabled", &record::bypass_enabled},
        field{"can_remove", &record::can_remove},
        field{"can_move_forward", &record::can_move_forward},
        field{"can_move_backward", &record::can_move_backward},
        field{"type", &record::type},
        field{"supported_vts_version", &record::supported_vts_version},
    };
};

template <>
struct record_layout<models::plugin_chain_model_data> {
    using record = models::plugin_chain_model_data;
    static constexpr std::tuple fields{
        field{"plugins", &record::plugins},
        field{"current_plugin_index", &record::current_plugin_index},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::models {

const plugin_chain_entry* plugin_chain_model_data::current_plugin() const noexcept
{
    if (current_plugin_index < 0 || current_plugin_index >= std::ssize(plugins)) {
        return nullptr;
    }
    return &plugins[static_cast<std::size_t>(current_plugin_index)];
}

bool plugin_chain_model_data::has_plugins() const noexcept
{
    return !plugins.empty();
}

bool plugin_chain_model_data::has_previous_plugin() const noexcept
{
    return current_plugin_index > 0;
}

bool plugin_chain_model_data::has_next_plugin() const noexcept
{
    return current_plugin_index < std::ssize(plugins) - 1;
}

bool plugin_chain_model_data::can_move_current_forward() const noexcept
{
    const plugin_chain_entry* current = current_plugin();
    return current != nullptr && has_next_plugin() && current->can_move_forward;
}

bool plugin_chain_model_data::can_move_current_backward() const noexcept
{
    const plugin_chain_entry* current = current_plugin();
    return current != nullptr && has_previous_plugin() && current->can_move_backward;
}

bool plugin_chain_model_data::can_remove_current() const noexcept
{
    const plugin_chain_entry* current = current_plugin();
    return current != nullptr && current->can_remove;
}

bool plugin_chain_model_data::can_bypass_current() const noexcept
{
    const plugin_chain_entry* current = current_plugin();
    return current != nullptr && current->can_bypass;
}

plugin_chain_model_data convert_plugin_chain_model_data(const msgpack::object& object,
                                                        const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<plugin_chain_model_data>(object, registry);
}

void pack_plugin_chain_model_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                  symbol client, const plugin_chain_model_data& chain)
{
    packer.pack_array(2);
    msgpack_support::pack_registered_symbol(packer, registry, client);
    codec::write_record(packer, registry, chain);
}

}  // namespace vq::odr::models
