#pragma once

#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/fluxplay/engine_actions.hpp"

#include <cstdint>
#include <string>
#include <variant>

// What the play-assist page's controls ask of a pair of play engines: the
// page shown, one parameter of the scale engine or the arpeggiator, a
// shortcut or the gate reset, or a reset of either engine. The same actions
// serve the keyboard's own engines and those of a host instance.
namespace vq::odr::renderer {

using models::arp_engine_parameter;
using models::arp_engine_trigger;
using models::scale_engine_parameter;

// A switch, an encoder delta (continuous parameters), a chosen number, or a
// text (host engines only).
using parameter_value = std::variant<std::monostate, bool, float, std::int32_t, std::string>;

struct scale_engine_change {
    scale_engine_parameter parameter = scale_engine_parameter::enabled;
    parameter_value value;
    friend bool operator==(const scale_engine_change&, const scale_engine_change&) = default;
};

struct arp_engine_change {
    arp_engine_parameter parameter = arp_engine_parameter::enabled;
    parameter_value value;
    friend bool operator==(const arp_engine_change&, const arp_engine_change&) = default;
};

// True resets the scale engine's part, false the arpeggiator's.
struct engine_reset {
    bool scale = false;
    friend bool operator==(engine_reset, engine_reset) = default;
};

using play_assist_action = std::variant<models::fluxplay_device_owned_viewstate, scale_engine_change,
                                        arp_engine_change, arp_engine_trigger, engine_reset>;

}  // namespace vq::odr::renderer
