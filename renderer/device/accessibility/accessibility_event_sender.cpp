/*
 * Packs each operation into a protocol event and hands it to the send function. The connected flag
 * gates the operations that describe or speak controls: it rises only through set_connected(),
 * while disconnect() lowers it at once. Nothing is queued, so what is dropped while the flag is
 * down has to be sent anew by the caller after a connection.
 */
#include "device/accessibility/accessibility_event_sender.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {

using protocol::accessibility_command;

// The two stored events get their command and payload type here. The std::get calls below rely on
// that: they throw std::bad_variant_access if another alternative is ever assigned to the data.
accessibility_event_sender::accessibility_event_sender(send_function send)
    : send_(std::move(send)),
      zone_event_{accessibility_command::create_zone, protocol::accessibility_zone_data{}},
      control_data_event_{accessibility_command::set_control_data, protocol::accessibility_control_data{}}
{
    // An empty std::function would otherwise throw only at the first send, far from the place that
    // passed it.
    if (!send_) {
        throw std::invalid_argument("accessibility_event_sender: no send function");
    }
}

void accessibility_event_sender::set_connected(bool connected)
{
    spdlog::info("accessibility_event_sender::set_status: connected={}", connected);
    connected_ = connected;
}

// True tells the caller to return without sending.
bool accessibility_event_sender::skipped(std::string_view operation) const
{
    if (!connected_) {
        spdlog::info("accessibility_event_sender::{}: Skipping as not connected", operation);
    }
    return !connected_;
}

void accessibility_event_sender::connect()
{
    spdlog::info("accessibility_event_sender::connect");
    send_({accessibility_command::connect, std::monostate{}});
}

void accessibility_event_sender::disconnect()
{
    spdlog::info("accessibility_event_sender::disconnect");
    // Lowered without waiting for the host's answer, so operations that follow are skipped from
    // here on.
    connected_ = false;
    send_({accessibility_command::disconnect, std::monostate{}});
}

void accessibility_event_sender::create_zone(std::uint8_t zone_id, std::string_view name,
                                             std::string_view description)
{
    if (skipped("create_zone")) {
        return;
    }
    // The event still holds the previous zone, so each field has to be overwritten before the
    // send.
    auto& zone = std::get<protocol::accessibility_zone_data>(zone_event_.data);
    zone.zone_id = zone_id;
    zone.name = name;
    zone.description = description;
    send_(zone_event_);
}

void accessibility_event_sender::set_control_data(std::uint8_t zone_id, std::uint32_t control_id, std::uint8_t layer,
                                                  std::uint8_t row, std::uint8_t level, std::string_view text)
{
    if (skipped("set_control_data")) {
        return;
    }
    // As with the zone event, a field left out here would go out with the previous control's
    // value.
    auto& control = std::get<protocol::accessibility_control_data>(control_data_event_.data);
    control.zone_id = zone_id;
    control.control_id = control_id;
    control.layer = layer;
    control.row = row;
    control.level = level;
    control.text = text;
    send_(control_data_event_);
}

void accessibility_event_sender::set_control_state(std::uint8_t zone_id, std::uint32_t control_id,
                                                   std::uint8_t layer, accessibility_control_state state)
{
    if (skipped("set_control_state")) {
        return;
    }
    send_({accessibility_command::set_control_state,
           protocol::accessibility_control_state_data{zone_id, control_id, layer, state}});
}

void accessibility_event_sender::switch_layer(std::uint8_t layer)
{
    if (skipped("switch_layer")) {
        return;
    }
    send_({accessibility_command::switch_layer, protocol::accessibility_layer_data{layer}});
}

void accessibility_event_sender::trigger_speech(std::uint8_t zone_id, std::uint32_t control_id)
{
    if (skipped("trigger_speech")) {
        return;
    }
    send_({accessibility_command::trigger_speech, protocol::accessibility_control{zone_id, control_id}});
}

}  // namespace vq::odr::renderer
