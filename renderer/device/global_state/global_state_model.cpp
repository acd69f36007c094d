/*
 * Stores each new value before telling the observers, so one that reads the model back sees the
 * new state. Observers, instance names and plug-in mappings are each kept sorted, and the binary
 * searches depend on every insertion going in at the place that lower_bound found. The control
 * target is not stored: it is worked out on each call from the focused client, the instance flag
 * taken when that client got the focus, and the active instance.
 */
#include "device/global_state/global_state_model.hpp"

#include "device/global_state/client_names.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vq::odr::renderer::pmx {

template <typename Call>
void global_state_model::notify(Call call)
{
    // A copy, so an observer may go while it is being told.
    const std::array<std::shared_ptr<observer>, max_observers> observers = observers_;
    for (std::size_t i = 0; i < observer_count_ && i < observers.size(); ++i) {
        call(*observers[i]);
    }
}

std::optional<client_odr_client_name> global_state_model::control_target() const
{
    if (focused_is_instance_) {
        return focused_client_;
    }
    // The result can still be empty here, when no instance is active.
    if (focused_client_ == client_names().genericdaw) {
        return active_instance_;
    }
    return std::nullopt;
}

void global_state_model::add_observer(std::shared_ptr<observer> added)
{
    const auto end = observers_.begin() + static_cast<std::ptrdiff_t>(observer_count_);
    const auto place = std::lower_bound(observers_.begin(), end, added, std::less<>{});
    if (place != end && *place == added) {
        return;
    }
    // Tested after the duplicate check, so adding a present observer again to a full array is no
    // error.
    if (observer_count_ == max_observers) {
        throw std::length_error("global_state_model: no room for another observer");
    }
    // Shifts the tail up from the back, so nothing is overwritten before it has moved: with A and
    // C held, B finds C's place, C goes to slot 2 and B takes slot 1. The capacity check keeps end
    // + 1 inside the array.
    std::move_backward(place, end, end + 1);
    *place = std::move(added);
    ++observer_count_;
}

void global_state_model::remove_observer(const std::shared_ptr<observer>& removed)
{
    const auto end = observers_.begin() + static_cast<std::ptrdiff_t>(observer_count_);
    const auto place = std::find(observers_.begin(), end, removed);
    if (place == end) {
        return;
    }
    std::move(place + 1, end, place);
    --observer_count_;
    // Needed when the last observer goes: the shift is then empty and the slot would still own it.
    observers_[observer_count_].reset();
}

void global_state_model::set_host_connected(bool connected)
{
    host_connected_ = connected;
    notify([connected](observer& o) { o.device_connection_state_changed(connected); });
}

void global_state_model::set_fixed_velocity_override(bool on)
{
    fixed_velocity_override_ = on;
    notify([on](observer& o) { o.fixed_velocity_override_changed(on); });
}

void global_state_model::set_focused_client(client_odr_client_name name)
{
    if (name == focused_client_) {
        return;
    }
    focused_client_ = name;
    // Taken once, at the change of focus: adding or removing the name as an instance afterwards
    // leaves this flag as it is.
    focused_is_instance_ = is_instance(name);
    notify([name](observer& o) { o.focus_client_changed(name); });
}

bool global_state_model::is_instance(client_odr_client_name name) const
{
    return std::binary_search(instance_names_.begin(), instance_names_.end(), name);
}

void global_state_model::add_instance_name(client_odr_client_name name)
{
    const auto place = std::lower_bound(instance_names_.begin(), instance_names_.end(), name);
    if (place == instance_names_.end() || *place != name) {
        instance_names_.insert(place, name);
    }
    notify([name](observer& o) { o.instance_client_added(name); });
}

// Leaves active_instance_ as it is, even when it holds the removed name; choosing another is left
// to those who are told.
void global_state_model::remove_instance_name(client_odr_client_name name)
{
    const auto place = std::lower_bound(instance_names_.begin(), instance_names_.end(), name);
    if (place != instance_names_.end() && *place == name) {
        instance_names_.erase(place);
    }
    notify([name](observer& o) { o.instance_client_removed(name); });
}

void global_state_model::set_active_instance_client(std::optional<client_odr_client_name> name)
{
    // Done before the comparison, so an unknown name while none is active is no change and is not
    // heard.
    if (name && !is_instance(*name)) {
        name.reset();
    }
    if (name == active_instance_) {
        return;
    }
    active_instance_ = name;
    notify([name](observer& o) { o.active_instance_client_changed(name); });
}

void global_state_model::set_genericdaw_available(bool available)
{
    if (available == genericdaw_available_) {
        return;
    }
    genericdaw_available_ = available;
    notify([available](observer& o) { o.genericdaw_available_changed(available); });
}

void global_state_model::set_plugin_button_available(bool available)
{
    plugin_button_available_ = available;
    // Observers get the stored flag, while plugin_button_available() also asks for
    // genericdaw_available_.
    notify([available](observer& o) { o.plugin_button_available_changed(available); });
}

namespace {

// std::string's order: by bytes, the shorter first on a common prefix.
template <typename Mappings>
auto mapping_place(Mappings& mappings, std::string_view identifier)
{
    // Gives the first mapping not less than the identifier, or end(), so callers must still test
    // for equality: among "a" and "c", "b" finds "c", which is also where it would be inserted.
    return std::lower_bound(mappings.begin(), mappings.end(), identifier,
                            [](const auto& mapping, std::string_view id) { return mapping.identifier < id; });
}

}  // namespace

void global_state_model::map_dawcontrol_plugin_to_odr_client(client_odr_client_name client,
                                                             std::optional<std::string_view> identifier)
{
    // The vector is ordered by identifier, so one client's records may lie anywhere and all are
    // looked at.
    if (!identifier) {
        std::erase_if(plugin_mappings_, [client](const plugin_mapping& mapping) { return mapping.client == client; });
        return;
    }
    const auto place = mapping_place(plugin_mappings_, *identifier);
    if (place == plugin_mappings_.end() || place->identifier != *identifier) {
        plugin_mappings_.insert(place, plugin_mapping{std::string(*identifier), client});
        return;
    }
    // Mapping an identifier to the client it already has is silent.
    if (place->client != client) {
        spdlog::warn("global_state_model::map_dawcontrol_plugin_to_odr_client: remapping {}", *identifier);
        place->client = client;
    }
}

void global_state_model::remove_plugin_mapping(std::string_view identifier)
{
    const auto place = mapping_place(plugin_mappings_, identifier);
    if (place != plugin_mappings_.end() && place->identifier == identifier) {
        plugin_mappings_.erase(place);
    }
}

std::optional<client_odr_client_name> global_state_model::mapped_client(std::string_view identifier) const
{
    const auto place = mapping_place(plugin_mappings_, identifier);
    if (place != plugin_mappings_.end() && place->identifier == identifier) {
        return place->client;
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer::pmx
