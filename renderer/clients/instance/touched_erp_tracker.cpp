#include "clients/instance/touched_erp_tracker.hpp"

#include <algorithm>

namespace vq::odr::renderer::pmx {

touched_erp_tracker::plugin_actions touched_erp_tracker::reset()
{
    plugin_actions actions;
    for (const parameter_id parameter : touched_) {
        actions.push_back(touch_action(parameter, false));
    }
    touched_.clear();
    return actions;
}

protocol::plugin_action touched_erp_tracker::update(parameter_id parameter, bool touched)
{
    if (touched) {
        insert(parameter);
    } else {
        touched_.erase(std::remove(touched_.begin(), touched_.end(), parameter), touched_.end());
    }
    return touch_action(parameter, touched);
}

protocol::plugin_action touched_erp_tracker::touch_action(parameter_id parameter, bool touched)
{
    return protocol::plugin_action_of<protocol::plugin_action_kind::plugin_parameter_erp_touched>{{parameter, touched}};
}

void touched_erp_tracker::insert(parameter_id parameter)
{
    const auto place = std::ranges::lower_bound(touched_, parameter);
    if (place != touched_.end() && *place == parameter) {
        return;
    }
    // Eight encoders touch at most eight parameters; a ninth is not kept.
    if (touched_.size() == capacity) {
        return;
    }
    touched_.insert(place, parameter);
}

}  // namespace vq::odr::renderer::pmx
