#include "clients/tempo/tempo_config_client.hpp"

#include "device/accessibility/accessibility_hub.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

namespace vq::odr::renderer::pmx {

namespace device_actions = actions::device_actions;

namespace {

// Every this many beats per minute one more tap passes between announcements.
constexpr float beats_per_announced_tap = 30.0F;
constexpr std::uint32_t shortest_announcement_ms = 200;

}  // namespace

tempo_config_client::tempo_config_client(std::shared_ptr<models::global_play_assist_model> play_assist,
                                         pmx_device_specific_delegate_factory& factory,
                                         std::shared_ptr<accessibility_hub> hub, boost::asio::io_context& context,
                                         tap_tempo::clock now)
    : odr_client(client_name(), factory),
      delegate_(factory.create_tempo_delegate()),
      playAssist_(std::move(play_assist)),
      taps_(std::move(now)),
      hub_(std::move(hub)),
      announcer_(context, [this] { announcement_due(); }, std::chrono::milliseconds(announcement_ms))
{
    if (!delegate_ || !playAssist_ || !playAssist_->fluxplay_engine_model() || !hub_) {
        throw std::invalid_argument("tempo_config_client: needs a delegate, the play-assist models and the hub");
    }
    control_ = hub_->control_id_for_key(make_client_action_key(client_action_kind::button_tempo));
}

tempo_config_client::~tempo_config_client()
{
    announcer_.cancel();
}

client_odr_client_name tempo_config_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("tempo_config"));
    return name;
}

std::int64_t tempo_config_client::steady_now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void tempo_config_client::handle_client_action(const client_action& action, bool focused)
{
    if (!focused) {
        return;
    }
    if (const auto* turn = std::get_if<client_actions::joycoder_encoder_event>(&action)) {
        step(turn->delta);
    } else if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        if (button->pressed && button->button == 8) {
            perform_action(device_actions::release_focus{name()});
        }
    } else if (const auto* push = std::get_if<client_actions::joycoder_push_event>(&action)) {
        if (push->pressed) {
            perform_action(device_actions::release_focus{name()});
        }
    }
}

bool tempo_config_client::handle_unfocused_action(const client_action& action)
{
    const auto* button = std::get_if<client_actions::button_tempo>(&action);
    if (button == nullptr) {
        return false;
    }
    if (button->pressed) {
        tap();
    }
    return true;
}

void tempo_config_client::focus_acquired()
{
    delegate_->refresh_leds();
    perform_action(device_actions::set_page{client_name().value()});
    if (control_) {
        hub_->update_control_type(control_->control_id, control_->layer, accessibility_control_type::async_button);
        update_text(true);
    }
}

void tempo_config_client::focus_released()
{
    if (control_) {
        hub_->update_control_type(control_->control_id, control_->layer, accessibility_control_type::button);
        update_text(false);
    }
    announcer_.cancel();
}

float tempo_config_client::tempo() const
{
    return playAssist_->fluxplay_engine_model()->data().midi_configuration.tempo;
}

void tempo_config_client::tap()
{
    const auto measured = taps_.tap();
    if (measured.restarted) {
        tapsSinceAnnouncement_ = 0;
    }
    if (measured.tempo) {
        publish(*measured.tempo);
    }
    announce();
}

void tempo_config_client::step(std::int32_t steps)
{
    publish(stepped_tempo(tempo(), steps, delegate_->shift_held()));
}

void tempo_config_client::publish(float tempo)
{
    auto& engines = *playAssist_->fluxplay_engine_model();
    engines.data().midi_configuration.tempo = tempo;
    engines.notify_midi_configuration_changed();
    perform_action(device_actions::set_tempo{tempo});
}

void tempo_config_client::announce()
{
    if (!hub_->is_enabled() || !control_) {
        return;
    }
    update_text(true);
    const auto divider = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(tempo() / beats_per_announced_tap));
    if (divider != announcementDivider_) {
        announcementDivider_ = divider;
        announcer_.set_delay(std::chrono::milliseconds(std::max(shortest_announcement_ms, announcement_ms / divider)));
    }
    announcer_.notify();
    if (++tapsSinceAnnouncement_ >= divider) {
        tapsSinceAnnouncement_ = 0;
        hub_->speak_control(control_->control_id);
    }
}

void tempo_config_client::announcement_due()
{
    if (!hub_->is_enabled() || !control_) {
        return;
    }
    tapsSinceAnnouncement_ = 0;
    hub_->speak_control(control_->control_id);
}

void tempo_config_client::update_text(bool focused)
{
    std::string text = "Tempo";
    if (focused) {
        text = taps_.taps_held() >= 2 ? fmt::format("{:.2f}", std::round(tempo() * 100.0F) / 100.0F) : "Tap Tempo";
    }
    hub_->update_control_data(control_->control_id, control_->layer, text);
}

}  // namespace vq::odr::renderer::pmx
