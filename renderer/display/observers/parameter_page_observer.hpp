#pragma once

#include "device/pmx_mk3/display_observers.hpp"
#include "display/observers/rate_limited_observer.hpp"
#include "models/parameters/parameter_page_model.hpp"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <set>

// Carries the focused instance's parameter page to the parameter page view
// model, one batch per 10 ms. It keeps a mirror of the whole page across
// batches and sends the largest record its changes ask for: the whole page
// (a whole model, or plug-in data and view together), the plug-in data, the
// current page's view state (with the group names when the grouped layout
// changed), or only the values of the parameters the host moved, in
// ascending id order and each once with its last value; a new first page of
// the edit page list follows the page's own update. The mutex stays
// locked while the batch updates the view models.
namespace vq::odr::renderer {

class DeviceDisplayParameterModelObserver final
    : public AbstractRateLimitedDeviceDisplayObserver,
      public pmx_mk3::rate_limited_display_observer<models::device_parameter_page_model::observer> {
    Q_OBJECT

public:
    explicit DeviceDisplayParameterModelObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);

    bool hasPendingChanges() const override;
    void flush() override;

    // Event thread.
    void model_changed(const models::device_parameter_page_model& model) override;
    void device_owned_viewstate_changed(const models::parameter_page_device_owned_viewstate& viewstate) override;
    void host_owned_viewstate_changed(const models::device_parameter_page_model& model) override;
    void plugin_data_changed(const models::device_parameter_page_model& model) override;
    // Not supported: logged.
    void plugin_data_property_changed(const models::device_parameter_page_model& model,
                                      models::parameter_page_plugin_data_property property) override;
    void parameter_value_changed(const models::device_parameter_page_model& model, parameter_id parameter) override;
    // The first edit page of the list the group buttons show; Shift is not
    // drawn.
    void page_list_offset_changed(const models::parameter_page_list_state& state) override;

protected:
    void performModelUpdates() override;

private:
    // Under the mutex.
    void performPageListUpdate();

    mutable std::mutex mutex_;
    models::parameter_page_viewmodel_data<protocol::device_asset_id> mirror_;
    bool fullDirty_ = false;
    bool viewDirty_ = false;
    bool groupNamesDirty_ = false;
    bool pluginDataDirty_ = false;
    models::parameter_page_list_state pageList_;
    bool pageListDirty_ = false;
    std::pmr::unsynchronized_pool_resource pool_{std::pmr::get_default_resource()};
    std::pmr::set<std::uint32_t> changedIds_{&pool_};
};

}  // namespace vq::odr::renderer
