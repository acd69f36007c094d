#pragma once

#include "models/fluxplay/fluxplay_model.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <optional>

// Mirrors an instance's Fluxplay engines: "client_instance_fluxplay_set_data"
// whenever the engine state differs from what was sent last. The
// device-owned view state is the device's and is never sent.
namespace vq::odr::protocol::host_model_observers {

class fluxplay_model_observer final : public models::fluxplay_model::observer, public impl::focused_observer_base {
public:
    using focused_observer_base::focused_observer_base;

    void model_changed(const models::fluxplay_model& model) override;
    void device_owned_viewstate_changed(const models::fluxplay_model& model) override;

    // The device has lost what was sent: the next change sends in full.
    void forget_sent() noexcept { sent_.reset(); }

private:
    std::optional<models::fluxplay_engine_state> sent_;
};

}  // namespace vq::odr::protocol::host_model_observers
