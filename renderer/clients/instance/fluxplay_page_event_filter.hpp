#pragma once

#include "clients/instance/instance_client_action.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/play_assist/common_play_assist_filter.hpp"
#include "models/fluxplay/fluxplay_model.hpp"

#include <cstdint>
#include <memory>
#include <optional>

// The Fluxplay page of a host instance: the keyboard's play-assist page rules
// answered from the engines the host announced (option lists and their
// current choices, key ranges, swing and mode flags), with every change sent
// back to the host as a plug-in action. Nothing changes on the device: the
// host's next engine state brings the result. Event thread.
namespace vq::odr::renderer::pmx {

class fluxplay_page_event_filter final : public abstract_common_play_assist_filter {
public:
    // The delegate gives the Shift state and must outlive the filter.
    fluxplay_page_event_filter(std::shared_ptr<const models::fluxplay_model> model,
                               std::shared_ptr<models::global_play_assist_model> global,
                               const abstract_instance_device_specific_delegate& delegate);

    // Unfocused, nothing; an event the page rules do not take passes on
    // unchanged; an engine reset is dropped (the host's engines cannot be
    // reset from here).
    std::optional<instance_client_action> convert(const client_action& event, bool focused);

    std::int32_t min_key_floor() const override;
    std::int32_t max_key_floor() const override;
    std::int32_t scale_value_count(scale_engine_parameter parameter) const override;
    std::int32_t arp_value_count(arp_engine_parameter parameter) const override;
    std::int32_t scale_value(scale_engine_parameter parameter) const override;
    std::int32_t arp_value(arp_engine_parameter parameter) const override;
    bool is_swing_editable() const override;
    bool is_engine_mode_editable() const override;
    std::uint8_t current_scale_mode() const override;
    std::uint8_t view_focus() const override;
    std::uint8_t current_engine_mode() const override;
    std::uint8_t arp_page() const override;
    bool is_shift_pressed() const override;

private:
    std::shared_ptr<const models::fluxplay_model> model_;
    const abstract_instance_device_specific_delegate& delegate_;
};

}  // namespace vq::odr::renderer::pmx
