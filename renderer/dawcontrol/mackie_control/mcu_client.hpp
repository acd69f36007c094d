#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "dawcontrol/mackie_control/mcu_communicator.hpp"
#include "device/client_manager/midi_clients.hpp"
#include "device/client_manager/on_device_clients.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"

#include <cstdint>
#include <memory>

namespace vq::odr::renderer::pmx {
class global_state_model;
}

// The Mackie Control client: it drives a DAW that speaks Mackie Control with
// the transport buttons and the joycoder, and lights the transport LEDs from
// the DAW's note-ons. It never takes the focus and works beside whatever
// page is shown; while a DAW speaks the generic DAW protocol it leaves the
// device's events alone. Event thread.
namespace vq::odr::renderer {

class mcu_client final : public abstract_mcu_client, public abstract_midi_input_client {
public:
    // The group is the DAW's UMP group.
    mcu_client(std::shared_ptr<vq::midi_support::abstract_midi_sender> sender,
               pmx::pmx_device_specific_delegate_factory& factory, std::uint8_t group);
    ~mcu_client() override;

    // "mackiecontrol".
    static client_odr_client_name client_name();

    // Every device event: the transport buttons, the joycoder's directions
    // and its turns go to the DAW while no generic DAW is connected.
    void handle_client_action(const client_action& action, bool focused) override;
    // What the global buttons and the joycoder handler route here: sent and
    // lit, and the joycoder's secondary focus; true when consumed.
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return false; }
    void focus_acquired() override {}
    void focus_released() override {}
    void refresh_leds() override { delegate_->refresh_leds(); }

    // A packet from the DAW; one LED refresh when a light changed.
    void handle_midi_input(const midi::universal_packet& packet) override;

    const mcu_communicator& communicator() const { return *communicator_; }
    bool joycoder_focus() const { return joycoder_focus_; }

private:
    // Sends a transport button, a joycoder direction or a turn; false for
    // every other kind.
    bool send_to_daw(const client_action& action);

    std::shared_ptr<mcu_communicator> communicator_;
    std::unique_ptr<abstract_mcu_device_specific_delegate> delegate_;
    std::shared_ptr<const pmx::global_state_model> state_;
    bool joycoder_focus_ = false;
};

}  // namespace vq::odr::renderer
