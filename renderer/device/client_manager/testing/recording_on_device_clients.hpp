/*
 * Provides three clients that the client manager can register in place of real on-device ones.
 * Each passes a fixed name to its base class, by which tests find or focus it, and appends what it
 * receives to public members. Focus changes themselves leave no trace in them. Whether a client
 * can take the focus is fixed, except for the DAW control client, where a test decides it.
 */
#pragma once

#include "device/client_manager/midi_clients.hpp"
#include "device/client_manager/on_device_clients.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "device/global_state/focus_clients.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

// Doubles of the on-device clients whose delegates the tests' factories do
// not make, behind the interfaces the client manager and the global state
// client use. Each records what reaches it. Event thread (or the test's
// thread).
namespace vq::odr::renderer::testing {

class recording_dawcontrol_client final : public pmx::abstract_dawcontrol_client,
                                          public abstract_dawcontrol_midi_client {
public:
    recording_dawcontrol_client() : abstract_dawcontrol_client(client_odr_client_name(vq::symbol("genericdaw"))) {}
    void handle_client_action(const client_action& action, bool focused) override
    {
        // The focused flag is stored with the action, so a test can tell a focused delivery from
        // one to a client in the background.
        actions.push_back({action, focused});
    }
    // Whether a DAW speaks the generic DAW protocol.
    bool can_acquire_focus() const override { return acquires; }
    void focus_acquired() override {}
    void focus_released() override {}
    void set_page(pmx::dawcontrol_page /*page*/) override {}
    void set_focused_client_is_instance(bool /*is_instance*/) override {}
    // The tempo is refused at all times, and a value set regardless is dropped.
    bool takes_tempo() const override { return false; }
    void set_tempo(float /*tempo*/) override {}
    void set_tempo_page(bool focused) override { tempo_page.push_back(focused); }
    void handle_midi_input(const midi::universal_packet& packet) override { packets.push_back(packet.words[0]); }
    // The complete message is copied, unlike the packets above, so its contents can be compared.
    void handle_sysex7(const midi::sysex7& message) override { sysex.push_back(message); }

    // Off by default, so a released focus passes over this client to the standalone MIDI client
    // until a test switches it on.
    bool acquires = false;
    std::vector<bool> tempo_page;
    std::vector<recording_client::received> actions;
    // The first word of each packet.
    std::vector<std::uint32_t> packets;
    std::vector<midi::sysex7> sysex;
};

class recording_mcu_client final : public abstract_mcu_client, public abstract_midi_input_client {
public:
    recording_mcu_client() : abstract_mcu_client(client_odr_client_name(vq::symbol("mackiecontrol"))) {}
    void handle_client_action(const client_action& /*action*/, bool /*focused*/) override {}
    // Can't be focused at all; it still receives MIDI and light refreshes.
    bool can_acquire_focus() const override { return false; }
    void focus_acquired() override {}
    void focus_released() override {}
    void refresh_leds() override { ++refreshes; }
    void handle_midi_input(const midi::universal_packet& packet) override { packets.push_back(packet.words[0]); }

    // Counts calls, so a test can tell a refresh at start from a later one.
    int refreshes = 0;
    std::vector<std::uint32_t> packets;
};

class recording_midi_templates_client final : public abstract_midi_templates_client {
public:
    recording_midi_templates_client() : abstract_midi_templates_client(client_odr_client_name(vq::symbol("midi_templates")))
    {
    }
    void handle_client_action(const client_action& /*action*/, bool /*focused*/) override {}
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    void set_agent_connected(bool connected) override { agent_connected.push_back(connected); }
    void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event) override
    {
        // Of the whole event, just the command is kept.
        responses.push_back(event.command);
    }

    std::vector<bool> agent_connected;
    std::vector<protocol::midi_template_transfer_command> responses;
};

}  // namespace vq::odr::renderer::testing
