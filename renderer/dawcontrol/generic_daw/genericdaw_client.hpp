#pragma once

#include "base/asio/debounce_timer.hpp"
#include "base/midi/abstract_midi_sender.hpp"
#include "dawcontrol/generic_daw/daw_mixer_bridge.hpp"
#include "dawcontrol/generic_daw/daw_state_converter.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/client_manager/midi_clients.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "device/global_state/focus_clients.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"
#include "settings/daw_control/genericdaw_state_model.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vq::odr::renderer::pmx {
class global_state_model;
}

// The client "genericdaw": plays a DAW that speaks the generic DAW protocol
// from the keyboard without the agent. It feeds the DAW's MIDI of the DAW
// group to its converter and mixer, sends the transport buttons, the
// joycoder, the encoders and the display buttons to the DAW, asks for the
// focus when a DAW says hello and shows the DAW's tracks on the mixer page
// while it holds the focus. Event thread.
namespace vq::odr::renderer {

class genericdaw_client final : public pmx::abstract_dawcontrol_client, public abstract_dawcontrol_midi_client {
public:
    // The mixer page's focus.
    enum mixer_focus_kind : std::uint8_t { volume = 0, pan = 1, parameters = 2 };

    genericdaw_client(std::shared_ptr<accessibility_hub> accessibility,
                      std::shared_ptr<models::fluxplay_engine_model> engine_model,
                      std::shared_ptr<models::device_plugin_chain_model> plugin_chain_model,
                      std::shared_ptr<abstract_data_tracker> tracker,
                      std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
                      pmx::pmx_device_specific_delegate_factory& factory, boost::asio::io_context& context,
                      bool rate_limit, std::uint8_t group);
    ~genericdaw_client() override;

    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    // The transport buttons and the joycoder, whoever holds the focus.
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return converter_->state().connected; }
    void focus_acquired() override;
    void focus_released() override;
    // "Focus Changed" with the mixer page's focus and the DAW.
    bool record_focus_change(const focus_change_record& change) override;

    // From the global state client.
    void set_page(pmx::dawcontrol_page page) override { set_mixer_focus(static_cast<std::uint8_t>(page)); }
    // The DAW's pages take nothing from these two.
    void set_focused_client_is_instance(bool /*is_instance*/) override {}
    void set_tempo_page(bool /*focused*/) override {}
    bool takes_tempo() const override { return converter_->daw_protocol_at_least_4(); }
    void set_tempo(float tempo) override { converter_->send_tempo(tempo); }

    void handle_midi_input(const midi::universal_packet& packet) override;
    void handle_sysex7(const midi::sysex7& message) override;

    void set_mixer_focus(std::uint8_t kind);
    void set_encoder_parameter_mode(bool on) { encoder_parameter_mode_ = on; }
    // Asks for the instance's parameter page while the host's plug-in is
    // selected on the parameters page; the lights in any case.
    void request_parameter_page();

    const generic_daw::IDawStateConverter& converter() const { return *converter_; }
    const std::shared_ptr<models::mixer_viewmodel>& mixer_model() const { return mixer_model_; }

private:
    class plugin_chain_observer;
    using pending_focus_action = std::variant<std::string, std::monostate>;

    void handle_daw_message(const generic_daw::daw_message& message);
    void daw_hello();
    void daw_goodbye();
    void handle_state_message(const generic_daw::daw_state_message& message);
    void handle_device_action(const client_action& action);
    // The transport buttons and the joycoder; false for every other kind.
    bool handle_transport_or_joycoder(const client_action& action);
    void handle_direction(client_action_kind kind);
    void handle_knob(const client_actions::erp_event& knob);
    void handle_display_button(const client_actions::display_button& button);
    void set_track_control_mode();
    void update_plugin_chain_active();
    void update_leds();
    void describe_encoder();
    void record_focus_event(std::string_view previous_page, const std::optional<client_action>& button);
    void add_daw_properties(protocol::data_tracking_event& event) const;
    void run_pending_focus_action();
    bool shift_held() const { return delegate_->shift_held(); }

    std::shared_ptr<accessibility_hub> accessibility_;
    std::shared_ptr<models::fluxplay_engine_model> engine_model_;
    std::shared_ptr<models::device_plugin_chain_model> plugin_chain_model_;
    std::shared_ptr<abstract_data_tracker> tracker_;
    std::shared_ptr<generic_daw::IDawStateConverter> converter_;
    std::shared_ptr<genericdaw_state_model> lights_;
    std::unique_ptr<abstract_genericdaw_device_specific_delegate> delegate_;
    std::shared_ptr<models::mixer_viewmodel> mixer_model_;
    generic_daw::daw_mixer_bridge mixer_bridge_;
    std::shared_ptr<pmx::global_state_model> state_model_;
    bool loop_adjusted_ = false;
    bool focused_ = false;
    bool joycoder_focus_ = false;
    bool encoder_parameter_mode_ = false;
    bool plugin_chain_received_ = false;
    bool focus_follow_debounced_ = true;
    std::shared_ptr<plugin_chain_observer> plugin_chain_observer_;
    std::optional<pending_focus_action> pending_focus_action_;
    vq::asio::debounce_timer focus_follow_timer_;
    std::uint8_t mixer_focus_ = volume;
};

}  // namespace vq::odr::renderer
