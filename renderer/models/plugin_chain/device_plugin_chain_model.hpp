#pragma once

#include "models/observers/observer_storage.hpp"
#include "models/plugin_chain/daw_plugin_entry.hpp"
#include "vqcore/symbol.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The device's side of the plug-in chain: which client's plug-in has the
// focus, how the chain's slots show on the screen buttons, and the chain a
// DAW sent, flattened for the screen. Event thread.
namespace vq::odr::models {

struct device_plugin_chain_section {
    std::string name;
};

// Once the DAW has reported a selection, a selection made on the device is
// only a request until the DAW reports it back.
struct vts_plugin_selection {
    bool daw_selects = false;
    std::uint32_t index = 0;
    bool requested = false;

    bool operator==(const vts_plugin_selection&) const = default;
};

// One plug-in of an instance's chain as the keyboard's plug-in page shows it.
struct device_plugin_view_entry {
    std::string name;
    std::uint8_t vts_version = 1;
    bool is_empty = false;

    bool operator==(const device_plugin_view_entry&) const = default;
};

// The chain of the instance that owns the device's chain, kept by that
// instance's client.
struct device_plugin_chain_view {
    std::string instance_name;
    std::vector<device_plugin_view_entry> plugins;
    std::int32_t current_index = 0;
    bool adding_plugin = false;
    bool has_parameter_pages = false;

    bool operator==(const device_plugin_chain_view&) const = default;
};

struct device_plugin_chain_model_data {
    // The instance the DAW's focused plug-in belongs to, whether it is the
    // active instance (both absent count as shown) and whether it holds the
    // focus; kept by the device layer. While the owner holds the focus and
    // the chain is active, the plug-in page shows the DAW's chain and its
    // parameter pages.
    bool owner_focused = false;
    std::optional<vq::symbol> owner;
    bool shown = false;
    std::optional<device_plugin_chain_view> view;
    // The DAW parameter page on the screen, and one asked for but not shown
    // yet.
    std::uint32_t shown_daw_parameter_page = 0;
    std::optional<std::uint32_t> pending_daw_parameter_page;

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

    // The DAW's chain, active while a DAW is connected and has sent one.
    // With both host-slot flags set, the entry naming the host plug-in shows
    // the host instance's listed sections in its place.
    bool active = false;
    bool host_slot_enabled = false;
    bool host_slot_present = false;
    std::vector<daw_plugin_entry> entries;
    std::uint32_t entry_count = 0;
    std::string host_plugin_name;
    std::vector<device_plugin_chain_section> host_sections;
    std::uint32_t host_section_index = 0;
    bool last_section_listed = true;
    std::optional<std::int32_t> host_instance;
    std::uint32_t selected_index = 0;
    std::uint32_t view_index = 0;
    vts_plugin_selection vts_plugin_index;
};

enum class daw_plugin_entry_kind { plain_name, leaf_object, object_with_children };

struct device_plugin_chain_display_entry {
    std::string name;
    bool nested = false;
    daw_plugin_entry_kind kind = daw_plugin_entry_kind::plain_name;
};

struct flattened_daw_plugin_entry {
    const daw_plugin_entry* entry = nullptr;
    // The entry's index among its siblings at every level, from the top.
    std::vector<std::uint32_t> path;
};

// The entries of all levels in pre-order: an object entry is followed at once
// by its children.
std::vector<flattened_daw_plugin_entry> flatten(const std::vector<daw_plugin_entry>& entries);

// The DAW chain's record read in visible positions, where the host entry
// gives way to its listed sections; the model answers the same.
std::optional<std::uint32_t> host_slot_index(const device_plugin_chain_model_data& data);
std::uint32_t listed_host_sections(const device_plugin_chain_model_data& data);
std::uint32_t visible_count(const device_plugin_chain_model_data& data);
std::optional<std::uint32_t> focused_slot_index(const device_plugin_chain_model_data& data);

class device_plugin_chain_model {
public:
    // Every notification after model_changed falls back to model_changed.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const device_plugin_chain_model_data& data) = 0;
        virtual void chain_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        // The owner or whether its chain is shown changed.
        virtual void owner_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        // The owner's view changed (its plug-ins, flags or current index).
        virtual void view_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void host_section_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void selected_index_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void view_index_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void active_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void host_slot_enabled_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
        virtual void vts_plugin_index_changed(const device_plugin_chain_model_data& data) { model_changed(data); }
    };

    // Sends a selection path to the DAW; empty while no DAW is connected.
    using selection_sender = std::function<void(const std::vector<std::uint8_t>& path)>;

    const device_plugin_chain_model_data& get_data() const noexcept { return data_; }
    device_plugin_chain_model_data& data() noexcept { return data_; }

    // Adds the observer unless it is already there.
    void add_observer(std::shared_ptr<observer> observer);
    void remove_observer(const std::shared_ptr<observer>& observer) { observers_.remove(observer); }

    void set_selection_sender(selection_sender sender) { send_selection_ = std::move(sender); }
    bool has_selection_sender() const noexcept { return static_cast<bool>(send_selection_); }

    std::optional<std::uint32_t> host_slot_index() const { return models::host_slot_index(data_); }
    std::uint32_t visible_count() const { return models::visible_count(data_); }
    std::optional<std::uint32_t> focused_slot_index() const { return models::focused_slot_index(data_); }
    std::vector<device_plugin_chain_display_entry> visible_entries() const;

    // Selects an entry or host section by visible position; false when the
    // position is beyond the visible entries.
    bool select(std::uint32_t position);
    // Navigation with the display buttons 1 to 8 on the parameters page;
    // true when the model took the button (pressed, 1 to 8).
    bool press_display_button(int button, bool pressed);
    // With more than eight entries display buttons 1 and 2 page the list.
    bool pages_list() const { return visible_count() > max_shown_entries; }
    // The DAW parameter page of the selection: the host section while the
    // host plug-in's entry is selected, else nothing.
    std::optional<std::uint32_t> daw_parameter_page() const;

    void notify_owner_changed() const { notify(&observer::owner_changed); }
    void notify_view_changed() const { notify(&observer::view_changed); }
    // The view's current index changed.
    void notify_current_index_changed() const { notify(&observer::selected_index_changed); }

    // A complete chain from the DAW.
    void set_chain(std::vector<daw_plugin_entry> entries, std::uint32_t entry_count);
    // A selection the DAW reported. Returns the name of the entry to report
    // as selected when the selection changed and the path reached an entry
    // through object entries only.
    std::optional<std::string> select_from_daw(const std::vector<std::uint8_t>& path);
    void set_active(bool active);
    // The DAW said goodbye: selection, window and host slot start over, the
    // chain empties and no selection is sent any more.
    void reset();

    static constexpr std::uint32_t max_shown_entries = 8;

private:
    std::uint32_t listed_sections() const { return listed_host_sections(data_); }
    void update_window();
    void notify(void (observer::*slot)(const device_plugin_chain_model_data&)) const
    {
        observers_.notify(slot, data_);
    }

    device_plugin_chain_model_data data_;
    observer_list<observer, 8> observers_;
    selection_sender send_selection_;
};

}  // namespace vq::odr::models
