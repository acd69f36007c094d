#pragma once

#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "models/observers/observer_storage.hpp"

#include <memory>
#include <utility>

namespace vq::odr::models {

// A host instance's Fluxplay page: the engines as the host sent them and what
// the device shows of them.
class fluxplay_model {
public:
    // Both specific notifications forward to model_changed unless overridden.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void model_changed(const fluxplay_model& model) = 0;
        virtual void engine_state_changed(const fluxplay_model& model) { model_changed(model); }
        virtual void device_owned_viewstate_changed(const fluxplay_model& model) { model_changed(model); }
    };

    const fluxplay_engine_state& get_engine_state() const noexcept { return engine_state_; }
    fluxplay_engine_state& engine_state() noexcept { return engine_state_; }
    const fluxplay_device_owned_viewstate& get_device_owned_viewstate() const noexcept
    {
        return device_owned_viewstate_;
    }
    fluxplay_device_owned_viewstate& device_owned_viewstate() noexcept { return device_owned_viewstate_; }

    void set_observer(std::shared_ptr<observer> observer) noexcept { observer_.set(std::move(observer)); }
    void notify_model_changed() const { observer_.notify(&observer::model_changed, *this); }
    void notify_engine_state_changed() const { observer_.notify(&observer::engine_state_changed, *this); }
    void notify_device_owned_viewstate_changed() const
    {
        observer_.notify(&observer::device_owned_viewstate_changed, *this);
    }

private:
    fluxplay_engine_state engine_state_;
    fluxplay_device_owned_viewstate device_owned_viewstate_;
    single_observer<observer> observer_;
};

}  // namespace vq::odr::models
