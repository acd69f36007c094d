#pragma once

#include "models/mixer/mixer_viewmodel.hpp"
#include "protocol/host_mirror/focused_observer_base.hpp"

#include <cstdint>
#include <optional>

// Mirrors an instance's mixer page: the whole track data when it differs from
// what was sent last, the meters while the device knows as many tracks as the
// model has, and single track properties; meters and properties only when
// they differ from what was sent last for that track.
namespace vq::odr::protocol::host_model_observers {

class mixer_viewmodel_observer final : public models::mixer_viewmodel::observer, public impl::focused_observer_base {
public:
    using focused_observer_base::focused_observer_base;

    void model_changed(const models::mixer_viewmodel& model) override;
    void meters_changed(const models::mixer_viewmodel& model) override;
    void track_property_changed(const models::mixer_viewmodel& model, std::int32_t track,
                                models::track_info_property property) override;

    // The device has lost what was sent: the next change sends in full.
    void forget_sent() noexcept { sent_.reset(); }

private:
    // What the device holds: the track data last sent, with the meters and
    // the track properties sent since.
    std::optional<models::mixer_model_track_data> sent_;
};

}  // namespace vq::odr::protocol::host_model_observers
