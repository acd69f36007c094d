#pragma once

#include "clients/instance/instance_client_action.hpp"
#include "clients/instance/view_address_memory.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// The parameter page of an instance: turns the page buttons, the joycoder,
// the eight encoders above the screen and the screen buttons into actions of
// the instance, and keeps which parameter each encoder changes and by how
// much. Event thread.
namespace vq::odr::renderer::pmx {

// One encoder above the screen.
struct erp_slot {
    erp_delta_accumulator accumulator{0.1F, 0.09F, -0.09F, INT32_MIN, INT32_MAX, 0, 0.0F};
    std::optional<parameter_id> parameter;
    // The value change of one step of a stepped parameter.
    float parameter_step = 0.0F;
    bool stepped = true;
};

class parameter_page_handler {
public:
    // Shift with screen button 7 switches to the address last used with the
    // other layout, as `addresses` remembers it (the layout's first without).
    // While the focused owner's device chain is in DAW page mode, the chain
    // buttons without Shift choose among the DAW's items there.
    parameter_page_handler(std::shared_ptr<const models::device_parameter_page_model> parameters,
                           std::shared_ptr<const models::plugin_chain_model> chain,
                           const view_address_memory* addresses = nullptr,
                           std::shared_ptr<models::device_plugin_chain_model> device_chain = nullptr);

    // Nothing when the event does nothing on the page.
    std::optional<instance_client_action> convert(const client_action& event, bool shift);

    // The parameter under encoder `erp` (0 to 7) at the current address; an
    // address outside the layout is logged.
    std::optional<parameter_id> parameter_at(std::size_t erp) const;
    // Puts the parameters at the current address on the encoders with their
    // steps. A partial turn is kept only while an encoder keeps its parameter
    // and step, unless `force`.
    void refresh_erp_parameter_ids(bool force);

    // The model's page list offset after screen button 1 or 2 paged the list
    // of edit pages (only while it is longer than the seven buttons that
    // select them); nothing when the offset stays.
    std::optional<std::uint8_t> paged_page_list_offset(std::uint8_t button, bool shift) const;
    // The offset that shows the edit page `shown` after `previous`; nothing
    // when the list needs no move.
    std::optional<std::uint8_t> page_list_offset_showing(const models::view_address& previous,
                                                         const models::view_address& shown) const;

    const erp_slot& slot(std::size_t erp) const { return slots_.at(erp); }

private:
    std::optional<instance_client_action> turn(const client_actions::erp_event& event, bool shift);
    std::optional<instance_client_action> screen_button(std::uint8_t button, bool shift);
    // Entering or leaving the edit mode; nothing when it cannot be entered.
    std::optional<instance_client_action> edit_mode_switch();
    std::optional<instance_client_action> chain_button(std::uint8_t button, bool shift);
    bool in_daw_page_mode() const;
    std::optional<instance_client_action> daw_page_button(std::uint8_t button);
    std::size_t edit_page_count() const;

    std::shared_ptr<const models::device_parameter_page_model> parameters_;
    std::shared_ptr<const models::plugin_chain_model> chain_;
    const view_address_memory* addresses_;
    std::shared_ptr<models::device_plugin_chain_model> device_chain_;
    std::array<erp_slot, 8> slots_;
};

}  // namespace vq::odr::renderer::pmx
