#pragma once

#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/play_assist/common_play_assist_filter.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "protocol/symbols/client_name.hpp"

#include <memory>

// The play-assist page of the keyboard's own engines: answers the page rules
// from the engine model and applies their actions to it, telling the model's
// observers which part changed. Values outside a parameter's choices change
// nothing, but the part is still notified; a value of the wrong kind is
// logged and dropped. A state outside its table (a damaged settings file)
// reads as invalid and leaves the quantizers as they are. Event thread.
namespace vq::odr::renderer {

class play_assist_event_controller final : public abstract_common_play_assist_filter {
public:
    // Sets every quantizer from the engines' current state.
    play_assist_event_controller(std::shared_ptr<models::fluxplay_engine_model> engine,
                                 std::shared_ptr<models::global_play_assist_model> global,
                                 std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate,
                                 std::shared_ptr<abstract_data_tracker> tracker, client_odr_client_name client);

    std::int32_t max_key_floor() const override;
    std::int32_t scale_value_count(scale_engine_parameter parameter) const override;
    std::int32_t arp_value_count(arp_engine_parameter parameter) const override;
    std::int32_t scale_value(scale_engine_parameter parameter) const override;
    std::int32_t arp_value(arp_engine_parameter parameter) const override;
    std::uint8_t current_scale_mode() const override;
    std::uint8_t view_focus() const override;
    std::uint8_t current_engine_mode() const override;
    std::uint8_t arp_page() const override;
    bool is_shift_pressed() const override;

    // A focus change is recorded as "Focus Changed".
    void apply_viewstate(const models::fluxplay_device_owned_viewstate& state);
    void apply_scale_change(const scale_engine_change& change);
    void apply_arp_change(const arp_engine_change& change);
    // The current shortcut chosen again notifies nobody.
    void apply_trigger(arp_engine_trigger trigger);
    // The switches, the engine mode, hold, the shortcut chosen and the page
    // stay.
    void apply_reset(const engine_reset& reset);
    // Applies the action by its alternative.
    void apply(const play_assist_action& action);

private:
    // False when the parameter took no value (nothing to notify).
    bool store_scale_change(scale_engine_parameter parameter, const parameter_value& value);
    void store_arp_change(arp_engine_parameter parameter, const parameter_value& value);
    // Null while the shortcut chosen lies past the last one.
    const models::arpeggiator_shortcut_data* valid_shortcut() const;

    std::shared_ptr<models::fluxplay_engine_model> engine_;
    std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate_;
    std::shared_ptr<abstract_data_tracker> tracker_;
    client_odr_client_name client_;
};

}  // namespace vq::odr::renderer
