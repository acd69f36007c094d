#pragma once

#include "device/focus/device_client.hpp"

#include "vqcore/symbol.hpp"

#include <cstdint>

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
};

}  // namespace vq::odr::renderer::pmx
