#pragma once

#include "device/accessibility/accessibility_hub.hpp"
#include "device/actions/client_action.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"
#include "models/settings/settings_model.hpp"

#include <chrono>
#include <functional>
#include <memory>

// The device application's feed of the accessibility hub: it sees every
// client action before the clients, announces the control used, switches
// the accessibility mode with its button and a training mode with a quick
// double press of Shift, in which the clients receive nothing but Shift.
// Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class accessibility_key_handler {
public:
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;

    accessibility_key_handler(std::shared_ptr<accessibility_hub> hub,
                              std::shared_ptr<odr::pmx::settings::settings_model> settings,
                              std::shared_ptr<const erp_touch_state> touches,
                              clock_function clock = std::chrono::steady_clock::now);

    // Before delivery.
    void handle(const client_action& action);
    // Whether the clients must not receive the action.
    bool withholds(const client_action& action) const;
    // After delivery: controls that toggle are spoken on release.
    void after_delivery(const client_action& action);
    void set_data_tracking_event_sender(std::shared_ptr<abstract_data_tracker> tracker)
    {
        tracker_ = std::move(tracker);
    }

    bool training_mode() const { return training_mode_; }

private:
    void handle_shift(bool pressed);
    void toggle_accessibility_mode();
    void announce(const client_action& action);

    std::shared_ptr<accessibility_hub> hub_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<const erp_touch_state> touches_;
    std::shared_ptr<abstract_data_tracker> tracker_;
    clock_function clock_;
    bool training_mode_ = false;
    std::chrono::steady_clock::time_point last_shift_press_;
};

}  // namespace vq::odr::renderer::pmx_mk3
