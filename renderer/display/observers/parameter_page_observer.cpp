/*
 * Each handled notification copies the part of the model it concerns into the mirror under the
 * mutex, sets a dirty flag or records a parameter id, and asks for a batch. When the batch runs,
 * performModelUpdates turns the flags into local records, clears them, and passes the records to
 * the page view model in one withDeviceModel call. A larger record can stand in for smaller ones
 * because all of them are read from the same mirror. The page list offset lives outside the
 * mirror, with its own flag and its own call after the page's.
 */
#include "display/observers/parameter_page_observer.hpp"

#include "models/parameters/view_navigation.hpp"
#include "qml/screen/device_display_model.hpp"

#include <spdlog/spdlog.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vq::odr::renderer {

namespace {

// The current page as the page model shows it after a view change.
struct view_state_record {
    int current_page = 0;
    int page_count = 0;
    models::layout_sections sections;
    // Only the parameters placed on the current page, not the plug-in's whole list.
    models::parameter_page_parameters parameters;
    bool grouped = false;
    bool classic_view_available = false;
    // Empty when the clamped address is not a grouped one.
    std::optional<std::uint8_t> selected_group;
};

// Builds the record from the mirror alone, so the caller must hold the mutex. The clamped address
// is a local copy: the mirror keeps the stored one, and each later layout is applied to that
// afresh.
view_state_record make_view_state(const PluginPageRecord& mirror)
{
    const models::parameter_page_host_owned_viewstate& layout = mirror.host_owned_viewstate;
    const models::view_address& stored = mirror.device_owned_viewstate.view_address;
    const models::view_address address = models::view_address_clamp(layout, stored);
    view_state_record record;
    // The count is a size_t; limiting it to INT32_MAX before the cast keeps a larger count from
    // turning negative in the int field.
    record.page_count = static_cast<int>(std::min<std::size_t>(models::view_address_page_count(layout, address),
                                                               INT32_MAX));
    // An address for which the layout yields no index is shown as page 0.
    record.current_page = static_cast<int>(models::view_address_page_index(layout, address).value_or(0));
    record.sections = pageSections(layout, address);
    // Taken from the stored address, whereas the selected group below comes from the clamped one.
    record.grouped = std::holds_alternative<models::vts2_view_address>(stored);
    // Needs both layouts; with just one of them present this is false.
    record.classic_view_available = layout.vts1_layout.has_value() && layout.vts2_layout.has_value();
    if (const auto* grouped = std::get_if<models::vts2_view_address>(&address)) {
        record.selected_group = grouped->group_index;
    }
    // Empty slots, and slots whose id the plug-in data lacks, add no parameter. They still remain
    // in the sections, so the page keeps its arrangement.
    for (const models::layout_section& section : record.sections) {
        for (const std::optional<models::layout_parameter>& slot : section.parameters) {
            if (!slot) {
                continue;
            }
            const auto found = mirror.plugin_data.parameters.find(parameter_id(slot->id));
            if (found != mirror.plugin_data.parameters.end()) {
                record.parameters.insert(*found);
            }
        }
    }
    return record;
}

// A parameter's current value in the form of a value update.
models::parameter_value current_value(const models::parameter_page_parameter& parameter)
{
    return std::visit([](const auto& kind) { return models::parameter_value(kind.parameter_value); }, parameter);
}

}  // namespace

DeviceDisplayParameterModelObserver::DeviceDisplayParameterModelObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

bool DeviceDisplayParameterModelObserver::hasPendingChanges() const
{
    std::lock_guard lock(mutex_);
    // Has to name every flag that performModelUpdates acts on, including the page list's, which is
    // pending independently of the others.
    return fullDirty_ || viewDirty_ || groupNamesDirty_ || pluginDataDirty_ || pageListDirty_ || !changedIds_.empty();
}

void DeviceDisplayParameterModelObserver::flush()
{
    flushBatch();
}

void DeviceDisplayParameterModelObserver::model_changed(const models::device_parameter_page_model& model)
{
    std::lock_guard lock(mutex_);
    mirror_ = model.get_data();
    fullDirty_ = true;
    requestBatch();
}

void DeviceDisplayParameterModelObserver::plugin_data_changed(const models::device_parameter_page_model& model)
{
    std::lock_guard lock(mutex_);
    // Only the plug-in data is replaced; both view states in the mirror stay as earlier
    // notifications left them.
    mirror_.plugin_data = model.get_data().plugin_data;
    pluginDataDirty_ = true;
    requestBatch();
}

void DeviceDisplayParameterModelObserver::device_owned_viewstate_changed(
    const models::parameter_page_device_owned_viewstate& viewstate)
{
    std::lock_guard lock(mutex_);
    mirror_.device_owned_viewstate = viewstate;
    viewDirty_ = true;
    requestBatch();
}

void DeviceDisplayParameterModelObserver::host_owned_viewstate_changed(const models::device_parameter_page_model& model)
{
    std::lock_guard lock(mutex_);
    mirror_.host_owned_viewstate = model.get_data().host_owned_viewstate;
    viewDirty_ = true;
    // Group names exist only in the grouped layout. This flag is set only together with
    // viewDirty_, which is why the batch looks at it only inside the view branch.
    if (mirror_.host_owned_viewstate.vts2_layout) {
        groupNamesDirty_ = true;
    }
    requestBatch();
}

void DeviceDisplayParameterModelObserver::plugin_data_property_changed(const models::device_parameter_page_model&,
                                                                       models::parameter_page_plugin_data_property)
{
    spdlog::error("DeviceDisplayParameterModelObserver::plugin_data_property_changed: property_changed not "
                  "implemented");
}

void DeviceDisplayParameterModelObserver::parameter_value_changed(const models::device_parameter_page_model& model,
                                                                  parameter_id parameter)
{
    std::lock_guard lock(mutex_);
    const auto& source = model.get_data().plugin_data.parameters;
    const auto changed = source.find(parameter);
    const auto mirrored = mirror_.plugin_data.parameters.find(parameter);
    // An id missing from the model or from the mirror is dropped: a value update changes an
    // existing entry and does not add one.
    if (changed == source.end() || mirrored == mirror_.plugin_data.parameters.end()) {
        return;
    }
    // Must come before the early return below, since a pending whole list is copied from the
    // mirror only when the batch runs.
    mirrored->second = changed->second;
    // A pending whole list carries the new value already.
    if (fullDirty_ || pluginDataDirty_) {
        return;
    }
    // Only the first change of an id asks for a batch. If id 7 moves to 0.2 and then to 0.5 before
    // the batch, the set holds 7 once, the mirror holds 0.5, and one update with 0.5 is sent.
    if (changedIds_.insert(parameter.value()).second) {
        requestBatch();
    }
}

void DeviceDisplayParameterModelObserver::page_list_offset_changed(const models::parameter_page_list_state& state)
{
    std::lock_guard lock(mutex_);
    if (state == pageList_) {
        return;
    }
    pageList_ = state;
    pageListDirty_ = true;
    requestBatch();
}

void DeviceDisplayParameterModelObserver::performModelUpdates()
{
    // Held until the view models are updated, so nothing called from here may notify this observer
    // on the same thread: std::mutex is not recursive.
    std::lock_guard lock(mutex_);
    if (!fullDirty_ && !viewDirty_ && !groupNamesDirty_ && !pluginDataDirty_ && changedIds_.empty()) {
        performPageListUpdate();
        return;
    }
    std::optional<PluginPageRecord> fullPage;
    std::optional<PluginPageData> pluginData;
    std::optional<view_state_record> viewState;
    std::optional<std::vector<std::string>> groupNames;
    std::pmr::vector<std::pair<parameter_id, models::parameter_value>> values{std::pmr::get_default_resource()};

    // Plug-in data and view changed together go out as one whole page, so past this branch at most
    // one of the two is pending. The whole page also covers group names and single values, hence
    // all of these are cleared.
    if (fullDirty_ || (pluginDataDirty_ && viewDirty_)) {
        fullPage = mirror_;
        fullDirty_ = viewDirty_ = groupNamesDirty_ = pluginDataDirty_ = false;
        changedIds_.clear();
    } else {
        if (pluginDataDirty_) {
            pluginData = mirror_.plugin_data;
            pluginDataDirty_ = false;
            // The list just copied already has these values.
            changedIds_.clear();
        }
        if (viewDirty_) {
            viewState = make_view_state(mirror_);
            // The layout is checked again because a later notification in the same batch may have
            // removed it after the flag was set.
            if (groupNamesDirty_ && mirror_.host_owned_viewstate.vts2_layout) {
                groupNames.emplace();
                for (const models::layout_group& group : mirror_.host_owned_viewstate.vts2_layout->groups) {
                    groupNames->push_back(group.group_name);
                }
            }
            viewDirty_ = groupNamesDirty_ = false;
            // The view record took its parameters from the mirror, so the current page's new
            // values are already in it.
            changedIds_.clear();
        }
        // Finds ids only when neither plug-in data nor view was pending, as both branches above
        // empty the set. Values are read now rather than at notification time, which gives the
        // last one.
        for (std::uint32_t id : changedIds_) {
            const auto found = mirror_.plugin_data.parameters.find(parameter_id(id));
            if (found != mirror_.plugin_data.parameters.end()) {
                values.emplace_back(found->first, current_value(found->second));
            }
        }
        changedIds_.clear();
    }

    // The lambda captures the local records by reference, so it has to run before this method
    // returns.
    withDeviceModel([&](DeviceDisplayModel& display) {
        VTSParameterPageModel& page = *display.parameterPageModel();
        if (fullPage) {
            page.setModel(*fullPage);
            return;
        }
        if (pluginData) {
            page.setParameters(*pluginData);
        }
        if (viewState) {
            // The count goes in before the current page, so the new index is not set against the
            // previous layout's count.
            page.setNumberOfPages(viewState->page_count);
            page.setSelectedGroup(viewState->selected_group);
            page.setClassicViewAvailable(viewState->classic_view_available);
            page.setCurrentPage(viewState->current_page, viewState->sections, viewState->parameters,
                                viewState->grouped, true);
        }
        if (groupNames) {
            page.setGroupNames(*groupNames);
        }
        for (const auto& [id, value] : values) {
            page.updateParameterValue(id, value);
        }
    });
    performPageListUpdate();
}

// Relies on the caller's lock; taking the mutex here again would deadlock. Both paths of
// performModelUpdates end here, so an offset change is sent even when nothing else is pending.
void DeviceDisplayParameterModelObserver::performPageListUpdate()
{
    if (!pageListDirty_) {
        return;
    }
    pageListDirty_ = false;
    withDeviceModel([first = pageList_.page_list_offset](DeviceDisplayModel& display) {
        display.parameterPageModel()->setVisibleGroupIndex(first);
    });
}

}  // namespace vq::odr::renderer
