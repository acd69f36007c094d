#pragma once

#include "clients/instance/instance_client_action.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "models/browser/browser_model.hpp"
#include "models/settings/settings_model.hpp"

#include <cstdint>
#include <memory>

// What the browser page keeps of its own: the filter column the user works
// on, from the order in which the encoders were touched, and the switch that
// reads preset names out. Event thread.
namespace vq::odr::renderer::pmx {

class browser_filter_focus {
public:
    // `delegate` belongs to the instance client and outlives this object.
    browser_filter_focus(const abstract_instance_device_specific_delegate& delegate,
                         std::shared_ptr<models::device_browser_model> browser,
                         std::shared_ptr<odr::pmx::settings::settings_model> settings);

    // What a request does on the device once its plug-in action has gone to
    // the agent: a touch or release moves the focused filter, toggling the
    // spoken presets switches the setting.
    void apply(const instance_client_action& request);

    // Computes the focused filter; a change is told to the model's observer
    // when `notify`.
    void update(bool notify);
    // The page shown: the focused filter is told even when it did not change.
    void page_entered();

private:
    const abstract_instance_device_specific_delegate& delegate_;
    std::shared_ptr<models::device_browser_model> browser_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
};

}  // namespace vq::odr::renderer::pmx
