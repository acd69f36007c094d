#pragma once

#include "clients/settings/settings_tab_event_handler.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"

#include <memory>

// The settings page's Keybed tab. Event thread.
namespace vq::odr::renderer {

// Encoder 1 chooses the velocity curve and 3 the aftertouch mode; while
// aftertouch is on, encoders 5 to 8 set its curve, sensitivity, threshold and
// delay. Each encoder is loaded from its setting when touched.
class settings_client_keybed_tab_event_handler final : public abstract_settings_client_tab_event_handler {
public:
    settings_client_keybed_tab_event_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                             std::shared_ptr<AbstractDeviceDisplayController> display);

    void handle(const client_actions::erp_event& event) override;
    void handle_touch(const client_actions::erp_touch_event& event) override;

private:
    erp_delta_accumulator velocityCurve_ = erp_delta_accumulator::coarse(0, 6);
    erp_delta_accumulator aftertouchMode_ = erp_delta_accumulator::coarse(0, 3);
    erp_delta_accumulator curve_ = erp_delta_accumulator::fine(0, 100);
    erp_delta_accumulator sensitivity_ = erp_delta_accumulator::fine(0, 255);
    erp_delta_accumulator threshold_ = erp_delta_accumulator::fine(0, 100);
    erp_delta_accumulator delay_ = erp_delta_accumulator::fine(0, 255);
};

}  // namespace vq::odr::renderer
