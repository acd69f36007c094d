/*
 * Passes the focused page's events to the controller, applies the change it returns and refreshes
 * the lights. Two observers, added in focus_acquired() and removed in focus_released(), carry
 * model changes the other way, to the quantizers and to the screen. They hold plain pointers into
 * the client, focused_ among them, so they must be off the models before it is destroyed.
 */
#include "clients/play_assist/play_assist_client.hpp"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {

namespace device_actions = actions::device_actions;

namespace {

vq::symbol fluxplay_page()
{
    static const vq::symbol page("fluxplay");
    return page;
}

}  // namespace

// The delegate is created only when both models exist, so a null engine is reported as the missing
// engine model, but a null global model as a missing delegate. After either throw the destructor
// does not run, so unregister_observers() never meets a null model.
play_assist_client::play_assist_client(std::shared_ptr<models::fluxplay_engine_model> engine,
                                       std::shared_ptr<models::global_play_assist_model> global,
                                       std::shared_ptr<abstract_data_tracker> tracker,
                                       pmx::pmx_device_specific_delegate_factory& factory)
    : odr_client(client_name(), factory),
      engine_(std::move(engine)),
      global_(std::move(global)),
      delegate_(engine_ && global_ ? factory.create_play_assist_delegate(engine_, global_) : nullptr),
      controller_(engine_ ? engine_ : throw std::invalid_argument("play_assist_client: needs the engine model"),
                  global_, delegate_ ? delegate_ : throw std::invalid_argument("play_assist_client: needs a delegate"),
                  std::move(tracker), client_name()),
      engineObserver_(std::make_shared<fluxplay_client_model_observer>(controller_, focused_)),
      globalObserver_(std::make_shared<global_play_assist_model_observer>(*this, focused_))
{
}

play_assist_client::~play_assist_client()
{
    unregister_observers();
}

client_odr_client_name play_assist_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("play_assist"));
    return name;
}

void play_assist_client::handle_client_action(const client_action& action, bool focused)
{
    if (!focused) {
        return;
    }
    if (const auto change = controller_.handle_event(action)) {
        controller_.apply(*change);
    }
    delegate_->refresh_leds();
}

void play_assist_client::focus_acquired()
{
    spdlog::trace("PlayAssistClient::focus_acquired");
    // Set before the observers are added, because they read this flag through a pointer and act
    // only while it is true.
    focused_ = true;
    try {
        engine_->add_observer(engineObserver_);
    } catch (const std::exception& error) {
        // The page still shows; its encoders just do not follow changes made
        // elsewhere until they are touched.
        spdlog::error("PlayAssistClient::focus_acquired: cannot observe the engine settings: {}", error.what());
    }
    global_->add_observer(globalObserver_);
    perform_action(device_actions::set_page{fluxplay_page()});
    // Changes made while unfocused were not observed, so the encoders have to be reread from the
    // settings here.
    controller_.refresh_quantizers();
    delegate_->refresh_leds();
}

void play_assist_client::focus_released()
{
    spdlog::trace("PlayAssistClient::focus_released");
    focused_ = false;
    unregister_observers();
}

// Runs at focus loss and again in the destructor, and also after a failed registration, so
// removing an observer that is not on the list has to be harmless.
void play_assist_client::unregister_observers()
{
    engine_->remove_observer(engineObserver_);
    global_->remove_observer(globalObserver_);
}

fluxplay_client_model_observer::fluxplay_client_model_observer(abstract_common_play_assist_filter& controller,
                                                               const bool& focused)
    : controller_(&controller), focused_(&focused)
{
}

void fluxplay_client_model_observer::model_changed(const models::fluxplay_engine_model_data& data)
{
    const auto mode = data.scale_model.scale_mode;
    const auto& scale = data.scale_model.scale;
    const auto engineMode = data.arpeggiator_model.mode;
    // The remembered values start empty and so match nothing at first. They outlive a focus loss,
    // as the observer lives as long as the client. A new root note alone is not compared and
    // leaves the quantizers as they are.
    if (scaleMode_ == mode && scale_ == scale && engineMode_ == engineMode) {
        return;
    }
    scaleMode_ = mode;
    scale_ = scale;
    engineMode_ = engineMode;
    if (*focused_) {
        controller_->refresh_quantizers();
    }
}

global_play_assist_model_observer::global_play_assist_model_observer(const device_client& client,
                                                                     const bool& focused)
    : client_(&client), focused_(&focused)
{
}

void global_play_assist_model_observer::model_changed(const models::global_play_assist_data& data)
{
    // Nothing is remembered here, so every notification with external focus repeats the request,
    // even when the focus has not moved since the last one.
    if (*focused_ && data.active_focus == models::play_assist_focus::external) {
        client_->perform_action(device_actions::request_instance_focus{fluxplay_page()});
    }
}

}  // namespace vq::odr::renderer
