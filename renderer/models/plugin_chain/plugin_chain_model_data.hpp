#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"
#include "models/codec/record_packer.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/uuid/uuid.hpp>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The plug-ins of a host instance's chain (an instrument followed by effects),
// what the user may do with each of them, and which one is current. The host
// sends the whole record with "client_instance_plugin_chain_model_set" and
// the current index alone with
// "client_instance_plugin_chain_model_set_current_index".
namespace vq::odr::models {

enum class plugin_type : std::uint8_t {
    fx = 0,
    instrument = 1,
};

// Which generation of the maker's plug-in control standard a plug-in supports.
enum class vts_version : std::uint8_t {
    non_vts = 0,
    vts1 = 1,
    vts2 = 2,
};

struct plugin_chain_entry {
    std::string name;
    boost::uuids::uuid identifier{};
    bool can_bypass = false;
    bool bypass_enabled = false;
    bool can_remove = false;
    bool can_move_forward = false;
    bool can_move_backward = false;
    std::optional<plugin_type> type;
    std::optional<vts_version> supported_vts_version;
    // Kept, copied and compared, but never on the wire: entries read from the
    // host always leave it absent.
    std::optional<std::uint8_t> local_tag;

    friend bool operator==(const plugin_chain_entry&, const plugin_chain_entry&) = default;
};

struct plugin_chain_model_data {
    // Chains of up to four plug-ins need no heap memory.
    boost::container::small_vector<plugin_chain_entry, 4> plugins;
    // Position of the current plug-in. The host may send any value, -1 and
    // positions past the list included: read the current plug-in through
    // current_plugin(), which checks it.
    std::int32_t current_plugin_index = 0;

    friend bool operator==(const plugin_chain_model_data&, const plugin_chain_model_data&) = default;

    // The plug-in at current_plugin_index; null when the index lies outside
    // the list.
    const plugin_chain_entry* current_plugin() const noexcept;

    bool has_plugins() const noexcept;
    bool has_previous_plugin() const noexcept;
    bool has_next_plugin() const noexcept;
    bool can_move_current_forward() const noexcept;
    bool can_move_current_backward() const noexcept;
    bool can_remove_current() const noexcept;
    bool can_bypass_current() const noexcept;
};

// With a registry the keys, a name and the two enumerations may also arrive
// as registry ids. Throws msgpack::type_error.
plugin_chain_model_data convert_plugin_chain_model_data(const msgpack::object& object,
                                                        const msgpack_support::symbol_registry* registry);

// The parameters of "client_instance_plugin_chain_model_set": an array of the
// client's name and the record, a map of 2. Names go as registry ids where the
// registry has them, else as text; identifiers as BIN of 16 bytes.
void pack_plugin_chain_model_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                  symbol client, const plugin_chain_model_data& chain);

}  // namespace vq::odr::models
