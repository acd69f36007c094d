#pragma once

#include "models/connection/device_property_value.hpp"
#include "models/observers/observer_storage.hpp"
#include "vqcore/symbol.hpp"

#include <memory>
#include <utility>

namespace vq::odr::models {

// The device's properties by name, as the device application keeps them.
class device_properties_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const device_properties_model& model) = 0;
    };

    const protocol::device_properties& get_data() const noexcept { return data_; }

    // Inserts the property or replaces its value, then raises model_changed.
    void set_property(vq::symbol property, protocol::device_property_value value)
    {
        data_.insert_or_assign(property, std::move(value));
        notify_model_changed();
    }

    // Replaces every property, then raises model_changed.
    void set_properties(protocol::device_properties properties)
    {
        data_ = std::move(properties);
        notify_model_changed();
    }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }

private:
    protocol::device_properties data_;
    single_observer<observer> observer_;
};

}  // namespace vq::odr::models
