/*
 * Translates the state of the display's buttons, encoders, paging and focused items into types,
 * states and texts of accessible controls in the hub, and asks the hub to speak them. The row
 * callbacks write a control directly unless its position is linked to the screen; in that case the
 * entry is held, and the linked updates write the focused content instead. linked_controls_changed
 * recomputes the linked positions, releases the keys that are no longer linked, which brings held
 * entries back, and then stores and applies the new links.
 */
#include "device/accessibility/accessibility_display_parts_observer.hpp"

#include <fmt/format.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

using pmx::accessible_button_state;
using pmx::accessible_erp_state;
using state = accessibility_control_state;
using type = accessibility_control_type;
using kind = client_action_kind;

// The row position of a display button or encoder key: its index 1 to 8,
// less one. Other indexes name no position.
std::optional<std::size_t> position_of(client_action_key key)
{
    const std::uint8_t index = index_of(key);
    // Rejecting index 0 keeps the subtraction from wrapping, and the upper test makes the result
    // usable as an index into the rows, the held entries and the linked bits.
    if (index < 1 || index > pmx::display_part_count) {
        return std::nullopt;
    }
    return index - 1U;
}

// The inverse of position_of: position 0 becomes index 1, position 7 index 8.
client_action_key key_at(kind action, std::size_t position)
{
    return make_client_action_key(action, static_cast<std::uint8_t>(position + 1));
}

bool is_touch(client_action_key key)
{
    return kind_of(key) == kind::joycoder_touch_event || kind_of(key) == kind::erp_touch_event;
}

// A state outside 1 to 3, 0 included, is reported as disabled.
accessibility_control_state button_state(const accessible_button_state& button)
{
    switch (button.state) {
    case 1:
        return state::no_state;
    case 2:
        return state::on;
    case 3:
        return state::off;
    default:
        return state::disabled;
    }
}

accessibility_control_type button_type(const accessible_button_state& button)
{
    // Kind 2 is plain in state 2 alone: going to state 3 makes it an async_toggle_button. Kind 0
    // or state 0 is plain whatever the other value.
    const bool plain = button.kind == 0 || button.state == 0 || (button.kind == 2 && button.state == 2);
    return plain ? type::button : type::async_toggle_button;
}

constexpr std::uint8_t previous_button = 3;
constexpr std::uint8_t next_button = 4;
constexpr std::uint8_t indicator_button = 5;

// The label, with the indicator's state for an indicator button.
std::string label_text(const accessible_button_state& button)
{
    if (button.kind != indicator_button) {
        return button.text;
    }
    // Only an indicator of 1 reads as disabled; any other value, 0 included, reads as enabled.
    return button.text + (button.indicator == 1 ? " disabled" : " enabled");
}

std::string button_text(const accessible_button_state& button)
{
    switch (button.kind) {
    case previous_button:
        return "Previous, " + button.text;
    case next_button:
        return "Next, " + button.text;
    default:
        return label_text(button);
    }
}

std::string value_text(const accessible_erp_state& erp)
{
    // "Empty" stands for a missing value; a value that is present but has no characters is passed
    // on as it is.
    return erp.value_text.value_or("Empty");
}

// Section, name and value: "Filter, Cutoff, Empty".
std::string erp_description(const accessible_erp_state& erp)
{
    std::string description;
    // A missing section or name drops out together with its comma, so an entry with just a name
    // and no value reads "Cutoff, Empty".
    if (erp.section_name) {
        description += *erp.section_name + ", ";
    }
    if (erp.name) {
        description += *erp.name + ", ";
    }
    return description + value_text(erp);
}

std::string_view paging_unit(std::uint8_t paging_kind)
{
    switch (paging_kind) {
    case 2:
        return "Product";
    case 1:
        return "Bank";
    default:
        return "Page";
    }
}

// "Page  3", "First Page  in Lead", "Last Bank ".
std::string position_text(const pmx::accessible_erp_page& page)
{
    // The prefix ends in a space of its own, which is where the double spaces in the examples come
    // from.
    const std::string prefix = fmt::format("{} ", paging_unit(page.kind));
    std::string text;
    // Positions count from 0. Of five pages, position 0 is "First", 2 is spoken as 3, and 4 is
    // "Last", since 4 + 1 is not below 5. A single page is "First", because that test comes first.
    if (page.position == 0) {
        text = "First " + prefix;
    } else if (page.position + 1 < page.count) {
        text = fmt::format("{} {}", prefix, page.position + 1);
    } else {
        text = "Last " + prefix;
    }
    if (page.group_name) {
        text += " in " + *page.group_name;
    }
    return text;
}

// False for a position above 7, and for a linked one, whose entry is held
// instead (an absent entry empties it).
template <class Entry>
bool shown_unless_linked(std::size_t position, const std::array<Entry, pmx::display_part_count>& row,
                         const std::bitset<pmx::display_part_count>& linked,
                         std::array<std::optional<Entry>, pmx::display_part_count>& held)
{
    // Must come before the accesses below, because operator[] on the bitset and the arrays does
    // not check its index.
    if (position >= pmx::display_part_count) {
        return false;
    }
    if (linked[position]) {
        // Each change of a linked position replaces what was held, so a later release shows the
        // latest entry rather than the one from when the link began.
        held[position] = row[position].present ? std::optional(row[position]) : std::nullopt;
        return false;
    }
    return true;
}

}  // namespace

// Either control may be absent; the updates that belong to it are then skipped.
accessibility_display_parts_observer::accessibility_display_parts_observer(
    std::shared_ptr<accessibility_hub> hub, std::optional<std::uint8_t> screen_control,
    std::optional<std::uint8_t> selected_track_control)
    : hub_(std::move(hub)), screen_control_(screen_control), selected_track_control_(selected_track_control)
{
}

void accessibility_display_parts_observer::apply_button(const std::optional<accessible_button_state>& entry,
                                                        client_action_key key, control_address control)
{
    // An empty optional and an entry that is not present are treated alike: a plain, disabled
    // button with an empty text.
    const bool shown = entry && entry->present;
    hub_->update_control_type(control.control_id, control.layer, shown ? button_type(*entry) : type::button);
    hub_->apply_control_state(control.layer, control.control_id, shown ? button_state(*entry) : state::disabled);
    hub_->update_control_data(key, shown ? button_text(*entry) : std::string());
    // Spoken last, once type, state and text have all reached the hub.
    hub_->speak_control(control.control_id);
}

bool accessibility_display_parts_observer::show_button(std::size_t position, const pmx::button_row& row)
{
    return shown_unless_linked(position, row, linked_buttons_, held_buttons_);
}

void accessibility_display_parts_observer::all_buttons_changed(const pmx::button_row& row)
{
    for (std::size_t position = 0; position < pmx::display_part_count; ++position) {
        button_changed(position, row);
    }
}

void accessibility_display_parts_observer::button_changed(std::size_t position, const pmx::button_row& row)
{
    // The presence of the entry is not tested here, so an absent one goes on to apply_button and
    // clears the control.
    if (!show_button(position, row)) {
        return;
    }
    const client_action_key key = key_at(kind::display_button, position);
    if (const auto control = control_of(key)) {
        apply_button(row[position], key, *control);
    }
}

void accessibility_display_parts_observer::button_state_changed(std::size_t position, const pmx::button_row& row)
{
    // show_button has to be called first, since it also stores the entry of a linked position.
    // With the tests swapped, an entry that goes absent would leave an outdated one held.
    if (!show_button(position, row) || !row[position].present) {
        return;
    }
    if (const auto control = control_of(key_at(kind::display_button, position))) {
        // The type is set again because button_type depends on the state as well as the kind.
        hub_->update_control_type(control->control_id, control->layer, button_type(row[position]));
        hub_->apply_control_state(control->layer, control->control_id, button_state(row[position]));
        hub_->speak_control(control->control_id);
    }
}

void accessibility_display_parts_observer::button_kind_changed(std::size_t position, const pmx::button_row& row)
{
    if (!show_button(position, row) || !row[position].present) {
        return;
    }
    if (const auto control = control_of(key_at(kind::display_button, position))) {
        // The control's state is left alone: button_state does not look at the kind.
        hub_->update_control_type(control->control_id, control->layer, button_type(row[position]));
        hub_->speak_control(control->control_id);
    }
}

void accessibility_display_parts_observer::button_text_changed(std::size_t position, const pmx::button_row& row)
{
    if (!show_button(position, row) || !row[position].present) {
        return;
    }
    const client_action_key key = key_at(kind::display_button, position);
    if (const auto control = control_of(key)) {
        hub_->update_control_data(key, label_text(row[position]));
        hub_->speak_control(control->control_id);
    }
}

bool accessibility_display_parts_observer::show_erp(std::size_t position, const pmx::erp_row& row)
{
    return shown_unless_linked(position, row, linked_erps_, held_erps_);
}

void accessibility_display_parts_observer::all_erps_changed(const pmx::erp_row& row)
{
    for (std::size_t position = 0; position < pmx::display_part_count; ++position) {
        erp_changed(position, row);
    }
}

void accessibility_display_parts_observer::erp_changed(std::size_t position, const pmx::erp_row& row)
{
    if (show_erp(position, row)) {
        show_erp_entry(position, row[position]);
    }
}

// One encoder feeds two controls: the value goes to its erp_event key, the full description to its
// erp_touch_event key. If either key has no control, neither is written.
void accessibility_display_parts_observer::show_erp_entry(std::size_t position,
                                                          const std::optional<accessible_erp_state>& entry)
{
    const client_action_key value_key = key_at(kind::erp_event, position);
    const client_action_key name_key = key_at(kind::erp_touch_event, position);
    const auto value = control_of(value_key);
    const auto name = control_of(name_key);
    if (!value || !name) {
        return;
    }
    // An entry with a section but neither value nor name counts as nothing to show. One with just
    // a name is shown, with "Empty" as its value.
    if (entry && entry->present && (entry->value_text || entry->name)) {
        // A disabled encoder keeps its texts; inactive, below, is for a position without anything
        // to show.
        const state shown = entry->enabled ? state::no_state : state::disabled;
        hub_->apply_control_state(value->layer, value->control_id, shown);
        hub_->apply_control_state(name->layer, name->control_id, shown);
        hub_->update_control_data(value_key, value_text(*entry));
        hub_->update_control_data(name_key, erp_description(*entry));
        hub_->speak_control(value->control_id);
        return;
    }
    // Clears both controls and speaks each, whereas a shown entry is spoken through its value
    // control only.
    for (const auto& [key, control] : {std::pair{value_key, *value}, std::pair{name_key, *name}}) {
        hub_->apply_control_state(control.layer, control.control_id, state::inactive);
        hub_->update_control_data(key, "");
        hub_->speak_control(control.control_id);
    }
}

void accessibility_display_parts_observer::erp_value_changed(std::size_t position, const pmx::erp_row& row)
{
    if (show_erp(position, row) && row[position].present) {
        show_erp_value(position, row[position]);
    }
}

// Writes both texts, because the description ends in the value too. Unlike show_erp_entry, it
// leaves the states of the controls as they are.
void accessibility_display_parts_observer::show_erp_value(std::size_t position, const accessible_erp_state& entry)
{
    const client_action_key value_key = key_at(kind::erp_event, position);
    const client_action_key name_key = key_at(kind::erp_touch_event, position);
    const auto value = control_of(value_key);
    if (!value || !control_of(name_key)) {
        return;
    }
    hub_->update_control_data(value_key, value_text(entry));
    hub_->update_control_data(name_key, erp_description(entry));
    hub_->speak_control(value->control_id);
}

void accessibility_display_parts_observer::page_changed(const pmx::accessible_erp_page& page)
{
    const client_action_key left_key = make_client_action_key(kind::button_page_left);
    const client_action_key right_key = make_client_action_key(kind::button_page_right);
    const auto left = control_of(left_key);
    const auto right = control_of(right_key);
    // The two paging buttons are updated together or not at all.
    if (!left || !right) {
        return;
    }
    // With a name or a position the buttons tell where the user is; without either they are plain
    // buttons that name their direction.
    const type paging = page.has_position || page.page_name ? type::async_toggle_button : type::button;
    hub_->update_control_type(left->control_id, left->layer, paging);
    hub_->update_control_type(right->control_id, right->layer, paging);
    const std::string_view unit = paging_unit(page.kind);
    // A page name takes precedence over a position. In both cases the two buttons get the same
    // text, for example "Bank Lead"; otherwise they read "Previous Page" and "Next Page".
    if (page.page_name) {
        const std::string text = fmt::format("{} {}", unit, *page.page_name);
        hub_->update_control_data(right_key, text);
        hub_->update_control_data(left_key, text);
    } else if (page.has_position) {
        const std::string text = position_text(page);
        hub_->update_control_data(left_key, text);
        hub_->update_control_data(right_key, text);
    } else {
        hub_->update_control_data(left_key, fmt::format("Previous {}", unit));
        hub_->update_control_data(right_key, fmt::format("Next {}", unit));
    }
    hub_->speak_control(left->control_id);
    hub_->speak_control(right->control_id);
}

void accessibility_display_parts_observer::current_page_changed(const pmx::accessible_erp_page& page)
{
    page_changed(page);
}

void accessibility_display_parts_observer::screen_changed(const pmx::accessible_screen_state& screen)
{
    // These updates run on every screen change, even when the links are the same.
    // linked_controls_changed then applies them again if the links did change, so that the new
    // content is written after the releases.
    focused_item_changed(screen);
    button_linked_update(screen);
    if (screen.focused_erp_present) {
        erp_linked_update(screen);
    }
    linked_controls_changed(screen);
    selected_track_changed(screen);
}

void accessibility_display_parts_observer::focused_item_changed(const pmx::accessible_screen_state& screen)
{
    // Done before the test below, so linked controls follow the focused text even when there is no
    // screen control.
    text_linked_update(screen);
    if (!screen_control_) {
        return;
    }
    hub_->update_control_data(*screen_control_, normal_layer, screen.focused_item_text);
    // Announcement 1 requests speech for the screen control; any other value withdraws the
    // request. Announcement 2 is handled in selected_track_changed.
    if (screen.announcement == 1) {
        hub_->request_speech(*screen_control_);
    } else {
        hub_->cancel_speech_request(*screen_control_);
    }
}

void accessibility_display_parts_observer::text_linked_update(const pmx::accessible_screen_state& screen)
{
    for (const client_action_key key : screen.text_linked) {
        const auto control = control_of(key);
        if (!control) {
            continue;
        }
        if (screen.bypass_screen_text_readout) {
            const auto current = hub_->control_type(control->control_id);
            // A control that is already silent is not saved again. Without this test, a second
            // update during the bypass would replace the saved type with silent, and the original
            // could not be restored.
            if (current && *current != type::silent) {
                saved_types_[control->control_id] = *current;
            }
            // Also set when the hub returned no type to save; nothing can be restored for that
            // control later.
            hub_->update_control_type(control->control_id, control->layer, type::silent);
        } else if (saved_types_.contains(control->control_id)) {
            // The first update after the bypass ends restores the type from before it. Later ones
            // find nothing saved and take the branch below.
            restore_saved_type(*control);
        } else if (!is_touch(key)) {
            // A touch key keeps its type; any other linked control is presented as an encoder,
            // whatever it was.
            hub_->update_control_type(control->control_id, control->layer, type::async_encoder);
        }
        hub_->apply_control_state(control->layer, control->control_id, state::no_state);
        hub_->update_control_data(key, screen.focused_item_text);
        hub_->speak_control(control->control_id);
    }
}

void accessibility_display_parts_observer::selected_track_changed(const pmx::accessible_screen_state& screen)
{
    if (!selected_track_control_) {
        return;
    }
    hub_->update_control_data(*selected_track_control_, normal_layer, screen.selected_track_text);
    // The text is updated in any case; the button event follows only while the hub is active and
    // the announcement is 2.
    if (hub_->is_active() && screen.announcement == 2) {
        hub_->handle_button_event(*selected_track_control_);
    }
}

void accessibility_display_parts_observer::focused_button_changed(const pmx::accessible_screen_state& screen)
{
    button_linked_update(screen);
}

void accessibility_display_parts_observer::focused_erp_changed(const pmx::accessible_screen_state& screen)
{
    // Without a focused encoder the linked controls keep their last text.
    if (screen.focused_erp_present) {
        erp_linked_update(screen);
    }
}

void accessibility_display_parts_observer::button_linked_update(const pmx::accessible_screen_state& screen)
{
    for (const client_action_key key : screen.button_linked) {
        if (const auto control = control_of(key)) {
            // Each linked key shows the same focused button, its type and state included. If that
            // button is absent, they are all disabled and emptied.
            apply_button(screen.focused_button, key, *control);
        }
    }
}

void accessibility_display_parts_observer::erp_linked_update(const pmx::accessible_screen_state& screen)
{
    for (const client_action_key key : screen.erp_linked) {
        const auto control = control_of(key);
        if (!control) {
            continue;
        }
        hub_->apply_control_state(control->layer, control->control_id, state::no_state);
        // As in text_linked_update, a touch key keeps the type it has.
        if (!is_touch(key)) {
            hub_->update_control_type(control->control_id, control->layer, type::async_encoder);
        }
        hub_->update_control_data(key, screen.focused_erp_text);
        hub_->speak_control(control->control_id);
    }
}

// Takes over a new set of links. The old sets are still needed to find the keys to release, so
// they are replaced only after the releases.
void accessibility_display_parts_observer::linked_controls_changed(const pmx::accessible_screen_state& screen)
{
    // Compares everything the links depend on, but not the focused texts, which the callers'
    // linked updates have already written.
    if (screen.text_linked == text_linked_ && screen.button_linked == button_linked_ &&
        screen.erp_linked == erp_linked_ && screen.focused_erp_present == focused_erp_present_ &&
        screen.bypass_screen_text_readout == bypass_) {
        return;
    }
    linked_erps_.reset();
    linked_buttons_.reset();
    // The three sets are merged: a position counts as linked whichever of them holds its key.
    for (const pmx::linked_keys* keys : {&screen.text_linked, &screen.button_linked, &screen.erp_linked}) {
        for (const client_action_key key : *keys) {
            const auto position = position_of(key);
            if (!position) {
                continue;
            }
            // Only encoder values and display buttons set a bit, as these are the entries the row
            // callbacks would otherwise write. Touch keys set none.
            if (kind_of(key) == kind::erp_event) {
                linked_erps_.set(*position);
            } else if (kind_of(key) == kind::display_button) {
                linked_buttons_.set(*position);
            }
        }
    }
    pmx::linked_keys released;
    for (const pmx::linked_keys* keys : {&text_linked_, &button_linked_, &erp_linked_}) {
        for (const client_action_key key : *keys) {
            // A key that just moves from one set to another is still linked and is not released.
            if (!screen.text_linked.contains(key) && !screen.button_linked.contains(key) &&
                !screen.erp_linked.contains(key)) {
                released.insert(key);
            }
        }
    }
    for (const client_action_key key : released) {
        release(key);
    }
    text_linked_ = screen.text_linked;
    button_linked_ = screen.button_linked;
    erp_linked_ = screen.erp_linked;
    focused_erp_present_ = screen.focused_erp_present;
    bypass_ = screen.bypass_screen_text_readout;

    // Applied after the releases, so that these writes stand. A key in more than one set ends up
    // with the text written last, here that of the focused item.
    button_linked_update(screen);
    if (screen.focused_erp_present) {
        erp_linked_update(screen);
    }
    text_linked_update(screen);
}

void accessibility_display_parts_observer::release(client_action_key key)
{
    const auto control = control_of(key);
    if (!control) {
        return;
    }
    // Comes first because apply_button sets a type of its own afterwards. The other branches rely
    // on this step to end a bypass.
    restore_saved_type(*control);
    const auto position = position_of(key);
    switch (kind_of(key)) {
    // A touch key gets only its type back here; its text is written along with the erp_event key
    // of the same position, in show_erp_entry.
    case kind::erp_touch_event:
        break;
    case kind::display_button:
        if (position) {
            // Writes the held entry directly, without asking show_button. An empty slot stands for
            // an absent entry and disables the button.
            apply_button(held_buttons_[*position], key, *control);
            held_buttons_[*position].reset();
        }
        break;
    case kind::erp_event:
        if (position) {
            // Restores both controls of the encoder, the value and the description. An empty slot
            // makes them inactive.
            show_erp_entry(*position, held_erps_[*position]);
            held_erps_[*position].reset();
        }
        break;
    default:
        // Keys outside the two display rows have no held entry, so the hub's default takes its
        // place.
        hub_->reset_control_to_default(control->control_id, control->layer);
        break;
    }
}

void accessibility_display_parts_observer::restore_saved_type(control_address control)
{
    const auto saved = saved_types_.find(control.control_id);
    if (saved != saved_types_.end()) {
        hub_->update_control_type(control.control_id, control.layer, saved->second);
        // Erased once used, so that the next bypass saves the type anew and later text updates do
        // not restore an old one.
        saved_types_.erase(saved);
    }
}

}  // namespace vq::odr::renderer
