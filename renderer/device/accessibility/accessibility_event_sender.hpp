#pragma once

#include "device/accessibility/accessible_control.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

// The outgoing end of the conversation with the screen reader: each
// operation sends one accessibility event through the send function. While
// the screen reader is not connected only "connect" and "disconnect" go out.
// Event thread; the send function copies the event on.
namespace vq::odr::renderer {

class accessibility_event_sender {
public:
    using send_function = std::function<void(const protocol::accessibility_event&)>;

    // Throws std::invalid_argument for an empty send function.
    explicit accessibility_event_sender(send_function send);

    bool connected() const { return connected_; }
    // The connection state that the host reports.
    void set_connected(bool connected);

    // Asks the screen reader to connect; the state waits for the host's answer.
    void connect();
    // Also while not connected.
    void disconnect();
    void create_zone(std::uint8_t zone_id, std::string_view name, std::string_view description);
    void set_control_data(std::uint8_t zone_id, std::uint32_t control_id, std::uint8_t layer, std::uint8_t row,
                          std::uint8_t level, std::string_view text);
    void set_control_state(std::uint8_t zone_id, std::uint32_t control_id, std::uint8_t layer,
                           accessibility_control_state state);
    void switch_layer(std::uint8_t layer);
    void trigger_speech(std::uint8_t zone_id, std::uint32_t control_id);

private:
    bool skipped(std::string_view operation) const;

    send_function send_;
    bool connected_ = false;
    // Kept between sends, so that their texts reuse the memory of earlier ones.
    protocol::accessibility_event zone_event_;
    protocol::accessibility_event control_data_event_;
};

}  // namespace vq::odr::renderer
