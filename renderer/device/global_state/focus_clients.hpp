#pragma once

#include "device/focus/device_client.hpp"

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <memory>

// What the global state client asks of the clients it moves the focus
// between, beyond being a device client. Event thread.
namespace vq::odr::renderer::pmx {

enum class dawcontrol_page : std::uint8_t { volume = 0, parameters = 2 };

// The DAW control client.
class abstract_dawcontrol_client : public device_client {
public:
    using device_client::device_client;
    virtual void set_page(dawcontrol_page page) = 0;
    // Whether the focused client is one of the agent's instances.
    virtual void set_focused_client_is_instance(bool is_instance) = 0;
    // Whether the DAW takes its tempo from the keyboard.
    virtual bool takes_tempo() const = 0;
    virtual void set_tempo(float tempo) = 0;
    // Whether the tempo page is focused.
    virtual void set_tempo_page(bool focused) = 0;
};

// The client of one of the agent's plug-in instances.
class abstract_instance_client : public device_client {
public:
    using device_client::device_client;
    virtual bool has_page(vq::symbol page) const = 0;
    virtual void set_page(vq::symbol page) = 0;
    // Makes this instance's play-assist model the one the device plays.
    virtual void take_play_assist() = 0;
    virtual void set_tempo(float tempo) = 0;
    // Gains or loses the key lights above the keys.
    virtual void set_keyglow_owner(bool owner) = 0;
    // Whether its page takes the joycoder's push and turns.
    virtual bool wants_joycoder() const = 0;
};

// The on-device clients the global state client hands actions and focus
// requests to; a client that has not joined is null.
struct global_clients {
    std::shared_ptr<device_client> mcu;
    std::shared_ptr<abstract_dawcontrol_client> dawcontrol;
    std::shared_ptr<device_client> settings;
    std::shared_ptr<device_client> midi_templates;
    std::shared_ptr<device_client> play_assist;
    std::shared_ptr<device_client> tempo;
};

}  // namespace vq::odr::renderer::pmx
