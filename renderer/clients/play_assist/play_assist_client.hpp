#pragma once

#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/focus/device_client.hpp"
#include "device/play_assist/play_assist_event_controller.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <memory>

namespace vq::odr::renderer {

class fluxplay_client_model_observer;
class global_play_assist_model_observer;

// The client of the keyboard's own play-assist page ("play_assist"): while
// focused, the page's control events become edits of the on-device engine
// settings and the page's lights follow every event. The encoders start
// from the engines' settings when the page is shown and follow changes made
// elsewhere to the scale mode, the scale or the engine mode. When the
// play-assist focus moves to a host instance's engines, the screen goes to
// that instance's Fluxplay page. Event thread.
class play_assist_client final : public odr_client {
public:
    play_assist_client(std::shared_ptr<models::fluxplay_engine_model> engine,
                       std::shared_ptr<models::global_play_assist_model> global,
                       std::shared_ptr<abstract_data_tracker> tracker,
                       pmx::pmx_device_specific_delegate_factory& factory);
    // Unregisters the observers, which point into the client, also when the
    // client goes while focused.
    ~play_assist_client() override;

    // "play_assist".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool can_acquire_focus() const override { return true; }
    // Shows the page "fluxplay" even when the engine model's observer list is
    // full (logged).
    void focus_acquired() override;
    void focus_released() override;

    const play_assist_event_controller& controller() const { return controller_; }

private:
    void unregister_observers();

    bool focused_ = false;
    std::shared_ptr<models::fluxplay_engine_model> engine_;
    std::shared_ptr<models::global_play_assist_model> global_;
    std::shared_ptr<abstract_play_assist_device_specific_delegate> delegate_;
    play_assist_event_controller controller_;
    std::shared_ptr<fluxplay_client_model_observer> engineObserver_;
    std::shared_ptr<global_play_assist_model_observer> globalObserver_;
};

// Refreshes the quantizers when the scale mode, the scale or the engine mode
// changed (always at the first notification), while the client is focused.
class fluxplay_client_model_observer final : public models::fluxplay_engine_model::observer {
public:
    fluxplay_client_model_observer(abstract_common_play_assist_filter& controller, const bool& focused);

    void model_changed(const models::fluxplay_engine_model_data& data) override;
    void scale_changed(const models::fluxplay_engine_model_data& data) override { model_changed(data); }

private:
    std::optional<models::scale_mode> scaleMode_;
    std::optional<scale_selection> scale_;
    std::optional<models::arpeggiator_mode> engineMode_;
    abstract_common_play_assist_filter* controller_;
    const bool* focused_;
};

// Hands the screen to the host instance's Fluxplay page whenever a change
// leaves the focus with the host's engines while the client is focused.
class global_play_assist_model_observer final : public models::global_play_assist_model::observer {
public:
    global_play_assist_model_observer(const device_client& client, const bool& focused);

    void model_changed(const models::global_play_assist_data& data) override;

private:
    const device_client* client_;
    const bool* focused_;
};

}  // namespace vq::odr::renderer
