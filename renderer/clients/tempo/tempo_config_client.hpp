#pragma once

#include "base/asio/debounce_timer.hpp"
#include "clients/tempo/tempo_steps.hpp"
#include "device/accessibility/accessible_control.hpp"
#include "device/focus/device_client.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace vq::odr::models {
class global_play_assist_model;
}

namespace vq::odr::renderer {
class accessibility_hub;
}

namespace vq::odr::renderer::pmx {

// The client of the tempo page: tapping the Tempo button (focused or not)
// and turning the joycoder set the tempo of the keyboard's own engines,
// which goes on as a set_tempo device action. Screen button 8 or a push of
// the joycoder leaves the page. With the screen reader switched on, the
// Tempo control's text follows the tempo and is spoken paced to the
// tapping. Event thread; the announcement timer runs on the given context.
class tempo_config_client final : public odr_client {
public:
    // The pause after the last tap before the tempo is spoken at the latest.
    static constexpr std::uint32_t announcement_ms = 3000;

    tempo_config_client(std::shared_ptr<models::global_play_assist_model> play_assist,
                        pmx_device_specific_delegate_factory& factory, std::shared_ptr<accessibility_hub> hub,
                        boost::asio::io_context& context, tap_tempo::clock now = steady_now);
    ~tempo_config_client() override;

    // "tempo_config".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override;
    void focus_released() override;

private:
    static std::int64_t steady_now();

    float tempo() const;
    void tap();
    void step(std::int32_t steps);
    void publish(float tempo);
    void announce();
    void announcement_due();
    void update_text(bool focused);

    std::shared_ptr<abstract_tempo_config_device_specific_delegate> delegate_;
    std::shared_ptr<models::global_play_assist_model> playAssist_;
    tap_tempo taps_;
    std::shared_ptr<accessibility_hub> hub_;
    std::optional<control_address> control_;
    vq::asio::debounce_timer announcer_;
    std::uint32_t tapsSinceAnnouncement_ = 0;
    // Every this many taps the tempo is spoken.
    std::uint32_t announcementDivider_ = 6;
};

}  // namespace vq::odr::renderer::pmx
