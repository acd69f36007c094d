#pragma once

#include "device/client_manager/midi_clients.hpp"
#include "device/focus/device_client.hpp"
#include "device/focus/testing/recording_client.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

// An on-device client that records the actions and the MIDI the client
// manager routes to it: stands in for the standalone MIDI client.
// Event thread (or the test's thread).
namespace vq::odr::renderer::testing {

class recording_midi_client final : public device_client, public abstract_midi_input_client {
public:
    explicit recording_midi_client(std::string_view name) : device_client(client_odr_client_name(vq::symbol(name))) {}

    void handle_client_action(const client_action& action, bool focused) override
    {
        actions.push_back({action, focused});
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    void handle_midi_input(const midi::universal_packet& packet) override { packets.push_back(packet.words[0]); }

    std::vector<recording_client::received> actions;
    // The first word of each packet.
    std::vector<std::uint32_t> packets;
};

}  // namespace vq::odr::renderer::testing
