#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vq::odr::models {

namespace {

constexpr std::uint32_t max_shown_entries = device_plugin_chain_model::max_shown_entries;
constexpr std::uint32_t page_step = 6;
constexpr std::uint32_t max_path_byte = 0x7F;

void flatten_into(const std::vector<daw_plugin_entry>& entries, std::vector<std::uint32_t>& path,
                  std::vector<flattened_daw_plugin_entry>& out)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        path.push_back(static_cast<std::uint32_t>(i));
        out.push_back({&entries[i], path});
        if (const auto* object = std::get_if<daw_plugin_object>(&entries[i])) {
            flatten_into(object->children, path, out);
        }
        path.pop_back();
    }
}

bool same_path(const std::vector<std::uint32_t>& path, const std::vector<std::uint8_t>& bytes)
{
    return std::equal(path.begin(), path.end(), bytes.begin(), bytes.end(),
                      [](std::uint32_t level, std::uint8_t byte) { return level == byte; });
}

}  // namespace

std::vector<flattened_daw_plugin_entry> flatten(const std::vector<daw_plugin_entry>& entries)
{
    std::vector<flattened_daw_plugin_entry> out;
    std::vector<std::uint32_t> path;
    flatten_into(entries, path, out);
    return out;
}

std::optional<std::uint32_t> host_slot_index(const device_plugin_chain_model_data& data)
{
    if (!data.host_slot_present || !data.host_slot_enabled) {
        return std::nullopt;
    }
    const auto flat = flatten(data.entries);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        if (entry_name(*flat[i].entry).find(data.host_plugin_name) != std::string::npos) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return std::nullopt;
}

std::uint32_t listed_host_sections(const device_plugin_chain_model_data& data)
{
    const auto sections = static_cast<std::uint32_t>(data.host_sections.size());
    return !data.last_section_listed && sections > 1 ? sections - 1 : sections;
}

std::uint32_t visible_count(const device_plugin_chain_model_data& data)
{
    if (!host_slot_index(data)) {
        return data.entry_count;
    }
    // The host entry itself gives way to its listed sections.
    return std::max<std::uint32_t>(data.entry_count + listed_host_sections(data), 1) - 1;
}

std::optional<std::uint32_t> focused_slot_index(const device_plugin_chain_model_data& data)
{
    const auto host = host_slot_index(data);
    if (!host || data.selected_index < *host) {
        return data.selected_index;
    }
    const std::uint32_t listed = listed_host_sections(data);
    if (data.selected_index > *host) {
        return data.selected_index + listed - 1;
    }
    if (data.host_section_index >= listed) {
        return std::nullopt;
    }
    return *host + data.host_section_index;
}

void device_plugin_chain_model::add_observer(std::shared_ptr<observer> observer)
{
    if (!observers_.contains(observer.get())) {
        observers_.add(std::move(observer));
    }
}

std::vector<device_plugin_chain_display_entry> device_plugin_chain_model::visible_entries() const
{
    std::vector<device_plugin_chain_display_entry> out;
    for (const auto& flat : flatten(data_.entries)) {
        device_plugin_chain_display_entry shown;
        shown.name = entry_name(*flat.entry);
        shown.nested = flat.path.size() >= 2;
        if (const auto* object = std::get_if<daw_plugin_object>(flat.entry)) {
            shown.kind = object->is_leaf ? daw_plugin_entry_kind::leaf_object
                                         : daw_plugin_entry_kind::object_with_children;
        }
        out.push_back(std::move(shown));
    }
    return out;
}

bool device_plugin_chain_model::select(std::uint32_t position)
{
    if (position >= visible_count()) {
        return false;
    }
    const auto host = host_slot_index();
    if (!host || position < *host) {
        data_.selected_index = position;
        return true;
    }
    const std::uint32_t listed = listed_sections();
    if (position < *host + listed) {
        data_.selected_index = *host;
        data_.host_section_index = position - *host;
    } else {
        data_.selected_index = position - listed + 1;
    }
    return true;
}

std::optional<std::uint32_t> device_plugin_chain_model::daw_parameter_page() const
{
    const auto host = host_slot_index();
    if (!host || data_.selected_index != *host) {
        return std::nullopt;
    }
    return data_.host_section_index;
}

bool device_plugin_chain_model::press_display_button(int button, bool pressed)
{
    if (!pressed || button < 1 || button > static_cast<int>(max_shown_entries)) {
        return false;
    }
    const auto shown_button = static_cast<std::uint32_t>(button);
    std::uint32_t position = 0;
    if (visible_count() > max_shown_entries) {
        if (shown_button == 1 || shown_button == 2) {
            const std::uint32_t old_view = data_.view_index;
            if (shown_button == 1) {
                data_.view_index = data_.view_index < page_step ? 0 : data_.view_index - page_step;
            } else if (data_.view_index + page_step < visible_count()) {
                data_.view_index += page_step;
            }
            if (data_.view_index != old_view) {
                notify(&observer::view_index_changed);
            }
            return true;
        }
        position = data_.view_index + shown_button - 3;
    } else {
        position = data_.view_index + shown_button - 1;
    }

    const std::uint32_t old_selected = data_.selected_index;
    if (!select(position)) {
        return false;
    }
    if (send_selection_) {
        const auto flat = flatten(data_.entries);
        if (data_.selected_index < flat.size()) {
            const auto& path = flat[data_.selected_index].path;
            if (std::all_of(path.begin(), path.end(), [](std::uint32_t level) { return level <= max_path_byte; })) {
                send_selection_(std::vector<std::uint8_t>(path.begin(), path.end()));
            } else {
                spdlog::warn("device_plugin_chain_model: entry {} sits past sibling 127 and cannot be selected in the DAW",
                             data_.selected_index);
            }
        }
    }
    if (data_.selected_index == old_selected) {
        notify(&observer::host_section_changed);
    } else if (data_.vts_plugin_index.daw_selects) {
        data_.vts_plugin_index.index = data_.selected_index;
        data_.vts_plugin_index.requested = true;
        data_.selected_index = old_selected;
        notify(&observer::vts_plugin_index_changed);
    } else {
        notify(&observer::selected_index_changed);
    }
    return true;
}

void device_plugin_chain_model::update_window()
{
    const std::uint32_t old_view = data_.view_index;
    if (visible_count() <= max_shown_entries) {
        data_.view_index = 0;
    } else {
        data_.view_index = focused_slot_index().value_or(data_.selected_index) / page_step * page_step;
    }
    if (data_.view_index != old_view) {
        notify(&observer::view_index_changed);
    }
}

void device_plugin_chain_model::set_chain(std::vector<daw_plugin_entry> entries, std::uint32_t entry_count)
{
    data_.entries = std::move(entries);
    data_.entry_count = entry_count;
    if (!data_.vts_plugin_index.daw_selects) {
        if (data_.selected_index > data_.entry_count) {
            data_.selected_index = 0;
            data_.view_index = 0;
            notify(&observer::model_changed);
            return;
        }
        update_window();
    }
    notify(&observer::chain_changed);
}

std::optional<std::string> device_plugin_chain_model::select_from_daw(const std::vector<std::uint8_t>& path)
{
    const auto flat = flatten(data_.entries);
    const auto found = std::find_if(flat.begin(), flat.end(),
                                    [&path](const flattened_daw_plugin_entry& entry) { return same_path(entry.path, path); });
    if (found == flat.end()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::uint32_t>(found - flat.begin());
    auto& vts = data_.vts_plugin_index;
    if (!vts.daw_selects) {
        vts.daw_selects = true;
        vts.requested = false;
    } else if (vts.requested && vts.index == index) {
        vts.requested = false;
    }
    if (data_.selected_index == index) {
        return std::nullopt;
    }
    data_.selected_index = index;
    notify(&observer::selected_index_changed);
    update_window();
    return entry_name(*found->entry);
}

void device_plugin_chain_model::set_active(bool active)
{
    if (data_.active != active) {
        data_.active = active;
        notify(&observer::active_changed);
    }
}

void device_plugin_chain_model::reset()
{
    const device_plugin_chain_model_data initial;
    data_.selected_index = initial.selected_index;
    data_.view_index = initial.view_index;
    data_.vts_plugin_index = initial.vts_plugin_index;
    data_.host_slot_enabled = initial.host_slot_enabled;
    data_.host_slot_present = initial.host_slot_present;
    data_.host_instance = initial.host_instance;
    data_.host_plugin_name = initial.host_plugin_name;
    data_.host_sections.clear();
    data_.host_section_index = initial.host_section_index;
    data_.last_section_listed = initial.last_section_listed;
    data_.entries.clear();
    data_.entry_count = 0;
    send_selection_ = nullptr;
    notify(&observer::model_changed);
}

}  // namespace vq::odr::models
