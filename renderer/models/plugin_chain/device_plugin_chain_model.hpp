#pragma once

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <optional>

// The device's side of the plug-in chain: which client's plug-in has the
// focus and how the chain's slots show on the screen buttons. Event thread.
namespace vq::odr::models {

struct device_plugin_chain_model_data {
    bool focused_plugin = false;
    std::optional<vq::symbol> focused_client;
    bool active_instance_shown = false;

    // The slots of the chain on the screen buttons: whether they show, how
    // many plug-ins the chain holds, the first one in the visible window and
    // the focused one.
    bool slots_visible = false;
    std::uint8_t plugin_count = 0;
    std::uint8_t first_visible_plugin = 0;
    std::optional<std::uint8_t> focused_slot_index;
    // The slots can be edited; the slot list is in its second mode; the
    // focused slot may be removed.
    bool slot_edit = false;
    bool slot_list_mode = false;
    bool focused_slot_removable = false;
};

class device_plugin_chain_model {
public:
    const device_plugin_chain_model_data& get_data() const noexcept { return data_; }
    device_plugin_chain_model_data& data() noexcept { return data_; }

private:
    device_plugin_chain_model_data data_;
};

}  // namespace vq::odr::models
