/*
 * Splits chain notifications into one full job and several narrow ones. model_changed sends
 * entries, selection, view offset, active and focus state, and whether adding and parameter
 * editing are offered; the other methods refresh only their own part. Selection and edit mode come
 * from the same helpers on both paths, so a narrow update agrees with a full one. The observer
 * keeps no state of its own besides the controller.
 */
#include "display/observers/device_plugin_chain_observer.hpp"

#include "models/plugin_chain/daw_chain_display.hpp"
#include "qml/screen/device_display_model.hpp"

#include <cstdint>
#include <utility>

namespace vq::odr::renderer {

namespace {

// An optional slot index split into two plain values, the form in which the view model's setters
// take it.
struct daw_selection {
    std::uint32_t index = 0;
    bool present = false;
};

// Without a focused slot this gives {0, false}: index 0 is then a filler and only present tells it
// from a real first slot. A focused slot 2 gives {2, true}.
daw_selection selection(const models::device_plugin_chain_model_data& data)
{
    const auto focused = models::focused_slot_index(data);
    return {focused.value_or(0), focused.has_value()};
}

// The selected plug-in of the maker's control standard offers its
// parameters for editing.
bool parameter_edit_mode(const models::device_plugin_chain_model_data& data)
{
    // Without a view there is no edit mode.
    return data.view && data.view->has_parameter_pages;
}

}  // namespace

DeviceDisplayDevicePluginChainObserver::DeviceDisplayDevicePluginChainObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : controller_(std::move(controller))
{
}

void DeviceDisplayDevicePluginChainObserver::model_changed(const models::device_plugin_chain_model_data& data)
{
    // While the owner's chain adds a plug-in, there is nothing more to add.
    const bool add_enabled = !data.view || !data.view->adding_plugin;
    // The captures are worked out here, on the calling thread, so the job never reads data. It is
    // mutable to move the entries into the view model.
    controller_->updateDeviceModel(
        [entries = models::daw_chain_display_entries(data), selected = selection(data), view = data.view_index,
         active = data.active, focused = data.owner_focused, add_enabled,
         edit = parameter_edit_mode(data)](DeviceDisplayModel& display) mutable {
            PluginChainModel& chain = *display.pluginChain();
            // Entries, selection and offset go in one call, so the row never shows a new chain
            // with the old selection.
            chain.setDawPluginChain(std::move(entries), selected.index, selected.present, view);
            chain.setDawChainActive(active);
            chain.setDawChainFocused(focused);
            chain.setAddEnabled(add_enabled);
            chain.setParameterEditMode(edit);
        });
}

// Shown as a change of selection: the focused slot is worked out again from the record, and the
// entries aren't sent.
void DeviceDisplayDevicePluginChainObserver::host_section_changed(const models::device_plugin_chain_model_data& data)
{
    selected_index_changed(data);
}

void DeviceDisplayDevicePluginChainObserver::selected_index_changed(const models::device_plugin_chain_model_data& data)
{
    controller_->updateDeviceModel([selected = selection(data)](DeviceDisplayModel& display) {
        display.pluginChain()->setSelectedDawPlugin(selected.index, selected.present);
    });
}

void DeviceDisplayDevicePluginChainObserver::view_index_changed(const models::device_plugin_chain_model_data& data)
{
    // Moves the visible part of the row only; selection and entries stay.
    controller_->updateDeviceModel(
        [view = data.view_index](DeviceDisplayModel& display) { display.pluginChain()->setDawChainViewOffset(view); });
}

void DeviceDisplayDevicePluginChainObserver::active_changed(const models::device_plugin_chain_model_data& data)
{
    controller_->updateDeviceModel(
        [active = data.active](DeviceDisplayModel& display) { display.pluginChain()->setDawChainActive(active); });
}

// Edit mode and selection are refreshed in one job, so the screen gets both from the same record.
void DeviceDisplayDevicePluginChainObserver::vts_plugin_index_changed(
    const models::device_plugin_chain_model_data& data)
{
    controller_->updateDeviceModel(
        [selected = selection(data), edit = parameter_edit_mode(data)](DeviceDisplayModel& display) {
            PluginChainModel& chain = *display.pluginChain();
            chain.setParameterEditMode(edit);
            chain.setSelectedDawPlugin(selected.index, selected.present);
        });
}

}  // namespace vq::odr::renderer
