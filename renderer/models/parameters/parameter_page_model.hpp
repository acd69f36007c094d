#pragma once

#include "models/identifiers/identifiers.hpp"
#include "models/observers/observer_storage.hpp"
#include "models/parameters/plugin_data.hpp"
#include "models/parameters/plugin_data_property.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace vq::odr::models {

// What the device keeps of the list of edit pages: the first page it shows
// (a multiple of 5 unless Shift moved it by one) and whether Shift is held.
struct parameter_page_list_state {
    std::uint8_t page_list_offset = 0;
    bool shift_held = false;

    friend bool operator==(const parameter_page_list_state&, const parameter_page_list_state&) = default;
};

// A host instance's parameter pages: the plug-in data and the two view
// states. The device uses it with protocol::device_asset_id.
template <typename Asset>
class parameter_page_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const parameter_page_model& model) = 0;
        virtual void device_owned_viewstate_changed(const parameter_page_device_owned_viewstate& viewstate) = 0;
        virtual void host_owned_viewstate_changed(const parameter_page_model& model) = 0;
        virtual void plugin_data_changed(const parameter_page_model& model) = 0;
        virtual void plugin_data_property_changed(const parameter_page_model& model,
                                                  parameter_page_plugin_data_property property) = 0;
        virtual void parameter_value_changed(const parameter_page_model& model, parameter_id parameter) = 0;
        // Only the device keeps a page list; the host's mirror hears none.
        virtual void page_list_offset_changed(const parameter_page_list_state& /*state*/) {}
    };

    const parameter_page_viewmodel_data<Asset>& get_data() const noexcept { return data_; }
    parameter_page_viewmodel_data<Asset>& data() noexcept { return data_; }
    const parameter_page_list_state& page_list() const noexcept { return page_list_; }
    parameter_page_list_state& page_list() noexcept { return page_list_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_device_owned_viewstate_changed() const
    {
        observer_.notify(&observer::device_owned_viewstate_changed, data_.device_owned_viewstate);
    }
    void notify_host_owned_viewstate_changed() const
    {
        observer_.notify(&observer::host_owned_viewstate_changed, *this);
    }
    void notify_plugin_data_changed() const { observer_.notify(&observer::plugin_data_changed, *this); }
    void notify_plugin_data_property_changed(parameter_page_plugin_data_property property) const
    {
        observer_.notify(&observer::plugin_data_property_changed, *this, property);
    }
    void notify_parameter_value_changed(parameter_id parameter) const
    {
        observer_.notify(&observer::parameter_value_changed, *this, parameter);
    }
    void notify_page_list_offset_changed() const
    {
        observer_.notify(&observer::page_list_offset_changed, page_list_);
    }

private:
    parameter_page_viewmodel_data<Asset> data_;
    parameter_page_list_state page_list_;
    single_observer<observer> observer_;
};

using device_parameter_page_model = parameter_page_model<protocol::device_asset_id>;

}  // namespace vq::odr::models
