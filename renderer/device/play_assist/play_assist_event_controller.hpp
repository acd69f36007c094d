#pragma once

#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/play_assist/play_assist_edits.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "protocol/symbols/client_name.hpp"

#include <memory>

// Applies the play-assist page's edits to the on-device engine model and
// tells the model's observers which part changed. Values outside a
// parameter's choices change nothing, but the part is still notified; a value
// of the wrong kind is logged and dropped. Event thread.
namespace vq::odr::renderer {

class play_assist_event_controller {
public:
    play_assist_event_controller(std::shared_ptr<models::fluxplay_engine_model> engine,
                                 std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate,
                                 std::shared_ptr<abstract_data_tracker> tracker, client_odr_client_name client);

    // A focus change is recorded as "Focus Changed".
    void handle_view_state(play_assist_view_state state);
    void handle_scale_edit(const play_assist_parameter_edit& edit);
    void handle_arpeggiator_edit(const play_assist_parameter_edit& edit);

private:
    // False when the parameter took no value (nothing to notify).
    bool apply_scale_edit(std::uint8_t parameter, const play_assist_edit_value& value);
    void apply_arpeggiator_edit(std::uint8_t parameter, const play_assist_edit_value& value);

    std::shared_ptr<models::fluxplay_engine_model> engine_;
    std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate_;
    std::shared_ptr<abstract_data_tracker> tracker_;
    client_odr_client_name client_;
};

}  // namespace vq::odr::renderer
