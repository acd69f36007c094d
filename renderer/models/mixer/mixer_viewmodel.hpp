#pragma once

#include "models/mixer/mixer_records.hpp"
#include "models/observers/observer_storage.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace vq::odr::models {

// A host instance's mixer page.
class mixer_viewmodel {
public:
    // Nothing on the device raises the notifications that forward to
    // model_changed; the display observer implements them.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const mixer_viewmodel& model) = 0;
        virtual void meters_changed(const mixer_viewmodel& model) = 0;
        virtual void track_changed(const mixer_viewmodel& model, std::int32_t /*track*/) { model_changed(model); }
        virtual void track_property_changed(const mixer_viewmodel& model, std::int32_t track,
                                            track_info_property property) = 0;
        virtual void tracks_changed(const mixer_viewmodel& model) { model_changed(model); }
        virtual void selected_track_parameter_changed(const mixer_viewmodel& model, std::int32_t /*slot*/)
        {
            model_changed(model);
        }
        virtual void selected_track_parameters_changed(const mixer_viewmodel& model) { model_changed(model); }
        virtual void parameter_pages_changed(const mixer_viewmodel& model) { model_changed(model); }
    };

    const mixer_model_track_data& get_data() const noexcept { return data_; }
    mixer_model_track_data& data() noexcept { return data_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_meters_changed() const { observer_.notify(&observer::meters_changed, *this); }
    void notify_track_property_changed(std::int32_t track, track_info_property property) const
    {
        observer_.notify(&observer::track_property_changed, *this, track, property);
    }

private:
    mixer_model_track_data data_;
    single_observer<observer> observer_;
};

}  // namespace vq::odr::models
