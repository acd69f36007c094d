#pragma once

#include "device/accessibility/accessibility_hub.hpp"
#include "device/accessibility/display_parts.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Writes what the screen shows into the accessible controls that depend on
// the page: the display buttons, the encoders (value and name), the paging
// buttons, the screen's text and the selected track, and the controls that
// the page links to its focused item, button and encoder. While a position's
// display button or encoder is linked, its row entry is held back and shown
// once the link is released. Event thread.
namespace vq::odr::renderer {

class accessibility_display_parts_observer final : public pmx::common_button_row_model::observer,
                                                   public pmx::common_erp_row_model::observer,
                                                   public pmx::accessible_screen_model::observer {
public:
    accessibility_display_parts_observer(std::shared_ptr<accessibility_hub> hub,
                                         std::optional<std::uint8_t> screen_control,
                                         std::optional<std::uint8_t> selected_track_control);

    // Button row.
    void all_buttons_changed(const pmx::button_row& row) override;
    void button_changed(std::size_t position, const pmx::button_row& row) override;
    void button_state_changed(std::size_t position, const pmx::button_row& row) override;
    void button_kind_changed(std::size_t position, const pmx::button_row& row) override;
    void button_text_changed(std::size_t position, const pmx::button_row& row) override;
    // Encoder row.
    void all_erps_changed(const pmx::erp_row& row) override;
    void erp_value_changed(std::size_t position, const pmx::erp_row& row) override;
    void erp_changed(std::size_t position, const pmx::erp_row& row) override;
    void page_changed(const pmx::accessible_erp_page& page) override;
    void current_page_changed(const pmx::accessible_erp_page& page) override;
    // Screen.
    void screen_changed(const pmx::accessible_screen_state& screen) override;
    void focused_item_changed(const pmx::accessible_screen_state& screen) override;
    void selected_track_changed(const pmx::accessible_screen_state& screen) override;
    void focused_button_changed(const pmx::accessible_screen_state& screen) override;
    void focused_erp_changed(const pmx::accessible_screen_state& screen) override;
    void linked_controls_changed(const pmx::accessible_screen_state& screen) override;

private:
    std::optional<control_address> control_of(client_action_key key) const { return hub_->control_id_for_key(key); }
    // A display button's entry (an empty one as a missing button) on a control.
    void apply_button(const std::optional<pmx::accessible_button_state>& entry, client_action_key key,
                      control_address control);
    // False for a position that is linked: the entry is held instead.
    bool show_button(std::size_t position, const pmx::button_row& row);
    bool show_erp(std::size_t position, const pmx::erp_row& row);
    void show_erp_entry(std::size_t position, const std::optional<pmx::accessible_erp_state>& entry);
    void show_erp_value(std::size_t position, const pmx::accessible_erp_state& entry);
    void text_linked_update(const pmx::accessible_screen_state& screen);
    void button_linked_update(const pmx::accessible_screen_state& screen);
    void erp_linked_update(const pmx::accessible_screen_state& screen);
    void release(client_action_key key);
    void restore_saved_type(control_address control);

    std::shared_ptr<accessibility_hub> hub_;
    std::optional<std::uint8_t> screen_control_;
    std::optional<std::uint8_t> selected_track_control_;
    pmx::linked_keys text_linked_;
    pmx::linked_keys button_linked_;
    pmx::linked_keys erp_linked_;
    bool focused_erp_present_ = false;
    bool bypass_ = false;
    std::map<std::uint32_t, accessibility_control_type> saved_types_;
    std::bitset<pmx::display_part_count> linked_erps_;
    std::bitset<pmx::display_part_count> linked_buttons_;
    std::array<std::optional<pmx::accessible_button_state>, pmx::display_part_count> held_buttons_;
    std::array<std::optional<pmx::accessible_erp_state>, pmx::display_part_count> held_erps_;
};

}  // namespace vq::odr::renderer
