/*
 * Turns each input event into at most one action for the instance, and reads the current address
 * and layout from the models on every call instead of caching them. convert() is the way in: page
 * buttons, joycoder and touches are settled there, encoder turns go to turn(), and screen buttons
 * go to screen_button(), which falls back to chain_button() for what the edit pages do not claim.
 * A new address is returned as an action and not written here. What lasts between events is in the
 * encoder slots: refresh_erp_parameter_ids() sets their steps, and turn() relies on them, so a
 * refresh has to follow a change of address or parameters.
 */
#include "clients/instance/parameter_page_handler.hpp"

#include "models/parameters/view_navigation.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace vq::odr::renderer::pmx {

namespace {

using protocol::plugin_action_kind;
namespace ca = client_actions;

// Screen buttons that select edit pages while the list needs paging: 3 to 7.
constexpr std::size_t paged_selectors = 5;
// More edit pages than this need the list paging of buttons 1 and 2.
constexpr std::size_t selector_buttons = 7;

const models::vts2_view_address* as_vts2(const models::view_address& address)
{
    return std::get_if<models::vts2_view_address>(&address);
}

// A VTS2 address without a group is the normal view; one with a group shows that group as an edit
// page. A VTS1 address is never in edit mode.
bool in_edit_mode(const models::view_address& address)
{
    const auto* vts2 = as_vts2(address);
    return vts2 != nullptr && vts2->group_index.has_value();
}

instance_client_action show(models::view_address address)
{
    return make_plugin_action<plugin_action_kind::plugin_parameter_set_page_index>(address);
}

// Without a group this gives the VTS2 address outside edit mode, which is how edit_mode_switch()
// leaves it.
models::vts2_view_address edit_page(std::optional<std::uint8_t> group)
{
    return models::vts2_view_address{group, 0, 0};
}

// The step a discrete parameter of `count` values moves by.
float discrete_step(std::optional<std::uint32_t> count)
{
    // A missing count is treated as 0. With fewer than two values there is nothing to move to, so
    // the step is 0, which also avoids dividing by zero; five values lie 1 / 4 = 0.25 apart.
    const std::uint32_t values = count.value_or(0);
    return values >= 2 ? 1.0F / static_cast<float>(values - 1) : 0.0F;
}

}  // namespace

// `addresses` is not owned and has to outlive the handler; it may be null, as may `device_chain`.
// The other two models are used without a check.
parameter_page_handler::parameter_page_handler(std::shared_ptr<const models::device_parameter_page_model> parameters,
                                               std::shared_ptr<const models::plugin_chain_model> chain,
                                               const view_address_memory* addresses,
                                               std::shared_ptr<models::device_plugin_chain_model> device_chain)
    : parameters_(std::move(parameters)),
      chain_(std::move(chain)),
      addresses_(addresses),
      device_chain_(std::move(device_chain))
{
}

// Releases of page and screen buttons are swallowed here, while touches and events of no interest
// to the page are handed back unchanged for the instance to pass on.
std::optional<instance_client_action> parameter_page_handler::convert(const client_action& event, bool shift)
{
    const auto& data = parameters_->get_data();
    const auto& address = data.device_owned_viewstate.view_address;
    if (std::holds_alternative<ca::button_page_left>(event) || std::holds_alternative<ca::button_page_right>(event)) {
        if (!is_press(event)) {
            return std::nullopt;
        }
        // Shift moves by one encoder slot, else by a page.
        const int steps = std::holds_alternative<ca::button_page_left>(event) ? -1 : 1;
        const auto moved = models::view_address_increment(data.host_owned_viewstate, address, steps,
                                                          shift ? models::view_address_unit::slot
                                                                : models::view_address_unit::page);
        // No address in that direction, so the press has no effect.
        if (!moved) {
            return std::nullopt;
        }
        return show(*moved);
    }
    if (const auto* joycoder = std::get_if<ca::joycoder_encoder_event>(&event)) {
        // One joycoder detent changes the volume by 0.5, three by 1.5.
        return make_plugin_action<plugin_action_kind::master_volume_change>(static_cast<float>(joycoder->delta) / 2.0F);
    }
    if (const auto* erp = std::get_if<ca::erp_event>(&event)) {
        return turn(*erp, shift);
    }
    if (const auto* touch = std::get_if<ca::erp_touch_event>(&event)) {
        // Touching an encoder starts a fresh turn, so a rest from an earlier grip cannot complete
        // a step. Events number encoders from 1 and slots from 0; a number outside the slots only
        // skips the reset.
        if (touch->touched && touch->encoder >= 1 && touch->encoder <= slots_.size()) {
            slots_[touch->encoder - 1U].accumulator.remainder = 0.0F;
        }
        return instance_client_action{event};
    }
    if (const auto* button = std::get_if<ca::display_button>(&event)) {
        if (!button->pressed) {
            return std::nullopt;
        }
        return screen_button(button->button, shift);
    }
    return instance_client_action{event};
}

std::optional<parameter_id> parameter_page_handler::parameter_at(std::size_t erp) const
{
    const auto& data = parameters_->get_data();
    const auto& layout = data.host_owned_viewstate;
    const auto& address = data.device_owned_viewstate.view_address;
    // A position may be empty at a valid address. That is normal and returns nothing without a log
    // line; only an address the layout does not contain is logged below.
    if (const auto found = models::view_address_parameter(layout, address, erp)) {
        return parameter_id(found->id);
    }
    // Before the host sent a layout there is nothing the address could miss.
    const bool has_layout = std::holds_alternative<models::vts2_view_address>(address) ? layout.vts2_layout.has_value()
                                                                                       : layout.vts1_layout.has_value();
    if (has_layout && !models::view_address_is_valid(layout, address)) {
        spdlog::warn("parameter_page_model_find_parameter_id_from_current_position: view address out of range. model "
                     "is corrupted");
    }
    return std::nullopt;
}

void parameter_page_handler::refresh_erp_parameter_ids(bool force)
{
    const auto& parameters = parameters_->get_data().plugin_data.parameters;
    for (std::size_t erp = 0; erp < slots_.size(); ++erp) {
        erp_slot& slot = slots_[erp];
        const auto found = parameter_at(erp);
        // The rest of a turn belongs to the parameter it was made on, so it is dropped as soon as
        // another parameter, or none, takes the position.
        if (force || found != slot.parameter) {
            slot.parameter = found;
            slot.accumulator.remainder = 0.0F;
        }
        if (!found) {
            continue;
        }
        const auto entry = parameters.find(*found);
        if (entry == parameters.end()) {
            spdlog::error("Unable to access parameter at erp {}", erp);
            continue;
        }
        // Gives the step by parameter kind: a toggle crosses its whole range in one step, discrete
        // kinds move by one value, and nothing marks a continuous parameter, which turn() changes
        // by the raw delta.
        const auto step = std::visit(
            [](const auto& parameter) -> std::optional<float> {
                using kind = std::decay_t<decltype(parameter)>;
                if constexpr (std::is_same_v<kind, models::toggle_parameter>) {
                    return 1.0F;
                } else if constexpr (std::is_same_v<kind, models::discrete_parameter> ||
                                     std::is_same_v<kind, models::discrete_bipolar_parameter>) {
                    return discrete_step(parameter.parameter_metadata.num_values);
                } else {
                    return std::nullopt;
                }
            },
            entry->second);
        if (!step) {
            slot.stepped = false;
            continue;
        }
        // A rest gathered towards another step size would count wrongly, so it is cleared even if
        // the parameter stayed. Equal value counts give exactly equal floats, so the plain
        // comparison is enough.
        if (!slot.stepped || slot.parameter_step != *step) {
            slot.accumulator.remainder = 0.0F;
        }
        slot.stepped = true;
        slot.parameter_step = *step;
    }
}

// The parameter is looked up afresh, but whether it is stepped and by how much comes from the last
// refresh.
std::optional<instance_client_action> parameter_page_handler::turn(const client_actions::erp_event& event, bool shift)
{
    if (event.encoder < 1 || event.encoder > slots_.size()) {
        return std::nullopt;
    }
    erp_slot& slot = slots_[event.encoder - 1U];
    const auto parameter = parameter_at(event.encoder - 1U);
    if (!parameter) {
        return std::nullopt;
    }
    if (!slot.stepped) {
        // Shift makes a continuous parameter ten times finer: a delta of 0.5 becomes 0.05. Stepped
        // parameters ignore Shift.
        const float delta = shift ? event.delta * 0.1F : event.delta;
        return make_plugin_action<plugin_action_kind::plugin_parameter_value_change>({*parameter, delta});
    }
    // Holds for a discrete parameter with fewer than two values, and also for a slot no refresh
    // has filled yet, since slots start as stepped with a step of 0.
    if (slot.parameter_step == 0.0F) {
        return std::nullopt;
    }
    const auto count = slot.accumulator.accumulate(event.delta);
    if (!count) {
        return std::nullopt;
    }
    // The count is sent as a relative change, so the index starts again from 0; the remainder is
    // left alone and carries over into the next turn.
    slot.accumulator.index = 0;
    // A value change is limited to the full range: with a step of 0.25, two steps give 0.5, while
    // six would give 1.5 and are cut to 1.
    const float change = std::clamp(static_cast<float>(*count) * slot.parameter_step, -1.0F, 1.0F);
    return make_plugin_action<plugin_action_kind::plugin_parameter_value_change>({*parameter, change});
}

std::size_t parameter_page_handler::edit_page_count() const
{
    const auto& layout = parameters_->get_data().host_owned_viewstate.vts2_layout;
    return layout ? layout->groups.size() : 0;
}

// The order of the checks decides who gets a button: the layout switch first, then the edit pages,
// then the edit mode switch on 8, and last the plug-in chain.
std::optional<instance_client_action> parameter_page_handler::screen_button(std::uint8_t button, bool shift)
{
    const auto& data = parameters_->get_data();
    const auto& address = data.device_owned_viewstate.view_address;
    const auto& layout = data.host_owned_viewstate;
    const bool edit = in_edit_mode(address);
    const std::size_t count = edit_page_count();
    if (button == 7 && shift && !edit) {
        if (!layout.vts1_layout || !layout.vts2_layout) {
            return chain_button(button, shift);
        }
        // Stands in when no memory was given; being empty, it yields the first address of the
        // layout asked for.
        static const view_address_memory nothing_remembered;
        const auto& memory = addresses_ != nullptr ? *addresses_ : nothing_remembered;
        return show(memory.remembered_or_first(as_vts2(address) != nullptr ? 0 : 1));
    }
    if (button >= 1 && button <= selector_buttons && edit && count >= 1) {
        std::size_t page = 0;
        if (count > selector_buttons) {
            if (button <= 2) {
                // Paging the list changes no address, so the press is passed on as it is;
                // paged_page_list_offset() works out the new offset for it.
                return instance_client_action{client_action{ca::display_button{true, button}}};
            }
            // Buttons 3 to 7 show five pages from the offset: at offset 5, button 3 selects page 5
            // and button 7 page 9.
            page = parameters_->page_list().page_list_offset + button - 3U;
        } else {
            page = parameters_->page_list().page_list_offset + button - 1U;
        }
        // The page already shown and a button past the last page both do nothing, so the press
        // does not fall through to the chain.
        if (page == as_vts2(address)->group_index || page >= count) {
            return std::nullopt;
        }
        return show(edit_page(static_cast<std::uint8_t>(page)));
    }
    // In DAW page mode a plain press outside edit mode goes to the device chain first, which may
    // still end in edit_mode_switch(). If there is no edit mode to switch, the chain gets the
    // button too.
    if (button == 8 && (shift || edit || !in_daw_page_mode())) {
        if (auto action = edit_mode_switch()) {
            return action;
        }
    }
    return chain_button(button, shift);
}

std::optional<instance_client_action> parameter_page_handler::edit_mode_switch()
{
    const auto& address = parameters_->get_data().device_owned_viewstate.view_address;
    if (in_edit_mode(address)) {
        return show(edit_page(std::nullopt));
    }
    if (as_vts2(address) != nullptr && edit_page_count() >= 1) {
        return show(edit_page(0));
    }
    return std::nullopt;
}

bool parameter_page_handler::in_daw_page_mode() const
{
    return device_chain_ && device_chain_->data().owner_focused && device_chain_->data().active;
}

// Call only in DAW page mode, as the device chain is used unchecked. The press goes to the model
// first; if it is accepted yet changes neither page nor selection, the item was already chosen,
// and pressing it again switches the edit mode.
std::optional<instance_client_action> parameter_page_handler::daw_page_button(std::uint8_t button)
{
    auto& model = *device_chain_;
    const auto& record = model.data();
    const auto page_to_show = [&record] {
        // A page still pending counts as the one to show, so a press that only requests another
        // page is already seen as a change.
        return record.pending_daw_parameter_page.value_or(record.shown_daw_parameter_page);
    };
    // Taken before the press, as are the two values below, because the press may change the model
    // that `record` refers to. Paging buttons never switch the edit mode, even at the end of the
    // list.
    const bool paging = model.pages_list() && (button == 1 || button == 2);
    const auto page_before = page_to_show();
    const auto selected_before = record.selected_index;
    if (!model.press_display_button(button, true) || paging || page_to_show() != page_before ||
        record.selected_index != selected_before) {
        return std::nullopt;
    }
    return edit_mode_switch();
}

std::optional<instance_client_action> parameter_page_handler::chain_button(std::uint8_t button, bool shift)
{
    if (!shift && in_daw_page_mode()) {
        return daw_page_button(button);
    }
    const auto& chain = chain_->get_data();
    // An index the host sent outside its list has no current entry.
    const auto* current = chain.current_plugin();
    if (!shift) {
        if (current == nullptr) {
            return std::nullopt;
        }
        if (button == 1 && chain.has_previous_plugin()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_navigate>(-1);
        }
        if (button == 2 && chain.has_next_plugin()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_navigate>(1);
        }
        return std::nullopt;
    }
    // `current` may be null here. Cases 1 to 4 read it only after a can_ check has passed, so
    // those checks have to fail without a current entry.
    switch (button) {
    case 1:
        if (chain.can_move_current_backward()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_move>({-1, current->identifier});
        }
        return std::nullopt;
    case 2:
        if (chain.can_move_current_forward()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_move>({1, current->identifier});
        }
        return std::nullopt;
    case 3:
        if (chain.can_bypass_current()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_bypass>(current->identifier);
        }
        return std::nullopt;
    case 4:
        if (chain.can_remove_current()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_remove>(current->identifier);
        }
        // Button 4 doubles as cancel: when the current entry cannot be removed, an active device
        // chain with more than one plug-in gives up the insertion instead.
        if (device_chain_ && device_chain_->data().active && chain.plugins.size() > 1) {
            return instance_own_action::cancel_insertion;
        }
        return std::nullopt;
    case 5:
        return instance_own_action::insert_plugin;
    default:
        return std::nullopt;
    }
}

std::optional<std::uint8_t> parameter_page_handler::paged_page_list_offset(std::uint8_t button, bool shift) const
{
    const auto& address = parameters_->get_data().device_owned_viewstate.view_address;
    const std::size_t count = edit_page_count();
    if (!in_edit_mode(address) || count <= selector_buttons) {
        return std::nullopt;
    }
    const std::size_t offset = parameters_->page_list().page_list_offset;
    if (button == 1) {
        if (offset == 0) {
            return std::nullopt;
        }
        // Without Shift the offset goes to the start of the block of five before it: 7 goes to 5,
        // and 5 to 0. The check for 0 above keeps the unsigned subtraction from wrapping.
        return static_cast<std::uint8_t>(shift ? offset - 1 : (offset - 1) / paged_selectors * paged_selectors);
    }
    if (button == 2) {
        if (offset + 1 >= count) {
            return std::nullopt;
        }
        // Goes to the next multiple of five: with 12 pages, 7 goes to 10, and from 10 the next
        // would be 15, so the offset stays. Shift can still go on singly to 11.
        const std::size_t next = shift ? offset + 1 : (offset / paged_selectors + 1) * paged_selectors;
        // The offset is a byte: pages past 255 cannot be shown by the list.
        if (next >= count || next > UINT8_MAX) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(next);
    }
    return std::nullopt;
}

std::optional<std::uint8_t> parameter_page_handler::page_list_offset_showing(const models::view_address& previous,
                                                                             const models::view_address& shown) const
{
    const auto* now = as_vts2(shown);
    if (now == nullptr || !now->group_index) {
        return std::nullopt;
    }
    const auto* before = as_vts2(previous);
    // Only a change of page moves the list; otherwise an update of the same page would undo the
    // user's own paging.
    const bool new_page = before == nullptr || before->group_index != now->group_index;
    const std::size_t page = *now->group_index;
    const std::size_t offset = parameters_->page_list().page_list_offset;
    if (new_page && edit_page_count() > selector_buttons && (page < offset || page >= offset + paged_selectors)) {
        // Aligned to blocks of five like the paging: page 12 with offset 0 lies outside pages 0 to
        // 4 and moves the list to 10.
        return static_cast<std::uint8_t>(page / paged_selectors * paged_selectors);
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer::pmx
