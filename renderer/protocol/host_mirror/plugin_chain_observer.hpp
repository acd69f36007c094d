#pragma once

#include "models/plugin_chain/plugin_chain_model.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <cstdint>
#include <optional>

// Mirrors an instance's plug-in chain: the whole chain when its plug-ins or
// its current index differ from what was sent last, and the current index on
// its own when only that moved.
namespace vq::odr::protocol::host_model_observers {

class plugin_chain_observer final : public models::plugin_chain_model::observer, public impl::focused_observer_base {
public:
    using focused_observer_base::focused_observer_base;

    void model_changed(const models::plugin_chain_model& model) override;
    void current_plugin_index_changed(std::int32_t index) override;

    // The device has lost what was sent: the next change sends in full.
    void forget_sent() noexcept { sent_.reset(); }

private:
    std::optional<models::plugin_chain_model_data> sent_;
};

}  // namespace vq::odr::protocol::host_model_observers
