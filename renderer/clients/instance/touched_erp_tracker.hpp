#pragma once

#include "models/identifiers/identifiers.hpp"
#include "models/plugin_actions/plugin_action.hpp"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

// The parameters whose encoder above the screen is touched on an instance's
// parameter page, and the plug-in actions that tell the agent of them. Kept
// in place, in ascending id order: at most one parameter per encoder.
// Event thread.
namespace vq::odr::renderer::pmx {

class touched_erp_tracker {
public:
    static constexpr std::size_t capacity = 8;
    using plugin_actions = boost::container::static_vector<protocol::plugin_action, capacity>;

    const boost::container::static_vector<parameter_id, capacity>& touched() const { return touched_; }

    // A release for each touched parameter, in ascending id order; then none
    // is touched.
    plugin_actions reset();
    // Bit i of `mask` for encoder i (0 to 7): each touched encoder's
    // parameter, looked up with `parameter_at` (encoder index to an optional
    // id), is touched now. Encoders without a parameter are skipped.
    template <class Lookup>
    plugin_actions resolve(std::uint32_t mask, Lookup parameter_at)
    {
        plugin_actions actions;
        for (std::size_t erp = 0; erp < capacity; ++erp) {
            if ((mask >> erp & 1U) == 0) {
                continue;
            }
            if (const std::optional<parameter_id> parameter = parameter_at(erp)) {
                insert(*parameter);
                actions.push_back(touch_action(*parameter, true));
            }
        }
        return actions;
    }
    // The encoder of `parameter` was touched or let go.
    protocol::plugin_action update(parameter_id parameter, bool touched);

    static protocol::plugin_action touch_action(parameter_id parameter, bool touched);

private:
    void insert(parameter_id parameter);

    boost::container::static_vector<parameter_id, capacity> touched_;
};

}  // namespace vq::odr::renderer::pmx
