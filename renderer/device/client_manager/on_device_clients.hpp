#pragma once

#include "device/focus/device_client.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"

// What the client manager asks of the on-device clients beyond being device
// clients. Event thread.
namespace vq::odr::renderer {

// The Mackie Control client.
class abstract_mcu_client : public device_client {
public:
    using device_client::device_client;
    // Its delegate sends the page's whole light set.
    virtual void refresh_leds() = 0;
};

// The MIDI templates client.
class abstract_midi_templates_client : public device_client {
public:
    using device_client::device_client;
    // Kept for the transfers of templates with the agent.
    virtual void set_agent_connected(bool connected) = 0;
    virtual void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event) = 0;
};

}  // namespace vq::odr::renderer
