#pragma once

#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "dawcontrol/generic_daw/genericdaw_communicator.hpp"
#include "dawcontrol/generic_daw/plugin_chain_text.hpp"
#include "models/mixer/mixer_records.hpp"
#include "models/plugin_chain/daw_plugin_entry.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The generic DAW protocol's state on the device and the commands the device
// sends the DAW. Event thread; not thread-safe.
namespace vq::generic_daw {

// The DAW's tracks and parameter slots are the mixer page's records.
using daw_track = odr::models::mixer_track;
using daw_track_type = odr::models::track_type;
using daw_parameter = odr::models::selected_track_parameter;

// The track type of a DAW's type code.
daw_track_type track_type_from_code(std::uint8_t code);

// The commands by the names of what they do.
using daw_command = controller_command_id;

// What the DAW last said, kept across messages.
struct daw_state {
    static constexpr std::size_t track_count_after_reset = 8;
    static constexpr std::size_t parameter_count = 8;

    std::vector<daw_track> tracks = std::vector<daw_track>(track_count_after_reset);
    bool connected = false;
    daw_track_type selected_track_type = daw_track_type::empty;
    float tempo = 120.0F;
    std::uint8_t device_protocol_version = 0;
    std::uint8_t daw_protocol_version = 0;
    std::uint32_t track_orientation = 0;
    bool high_resolution = false;
    std::string focus_follow_text;
    std::array<daw_parameter, parameter_count> parameters{};
    std::vector<odr::models::daw_plugin_entry> plugin_chain;
    std::uint32_t plugin_chain_count = 0;
    // Complete chains received since construction.
    std::uint32_t plugin_chains_received = 0;
    std::vector<std::uint8_t> plugin_selection_path;
    std::uint32_t parameter_page_value = 0;
    std::uint32_t parameter_page_index = 0;
    std::string preset_name;
    std::string daw_name;
    std::uint8_t daw_major_version = 0;
    std::uint8_t daw_version_index = 0;

    // Keeps the last value of a flag controller (16 to 35, 48 to 54, 102 to
    // 105).
    void set_flag(std::uint8_t controller, std::uint8_t value) { flags_[controller & 0x7F] = value; }

    // The flags by the controller that sets them, each shared with the
    // command of that number.
    bool flag_16() const { return on(daw_command::play); }
    bool flag_18() const { return on(daw_command::record); }
    bool flag_19() const { return on(daw_command::count_in); }
    bool flag_20() const { return on(daw_command::stop); }
    bool flag_22() const { return on(daw_command::loop); }
    bool flag_23() const { return on(daw_command::metronome); }
    bool flag_24() const { return on(daw_command::tempo_button); }
    bool flag_32() const { return on(daw_command::undo); }
    bool flag_33() const { return on(daw_command::redo); }
    bool flag_34() const { return on(daw_command::quantize); }
    bool flag_35() const { return on(daw_command::automation); }
    // The navigation flags: bit 0 previous, bit 1 next.
    bool flag_48_bit0() const { return bit(daw_command::track_navigation, 0); }
    bool flag_48_bit1() const { return bit(daw_command::track_navigation, 1); }
    bool flag_49_bit0() const { return bit(daw_command::page_navigation, 0); }
    bool flag_49_bit1() const { return bit(daw_command::page_navigation, 1); }
    bool flag_50_bit0() const { return bit(daw_command::clip_navigation, 0); }
    bool flag_50_bit1() const { return bit(daw_command::clip_navigation, 1); }
    bool flag_54_bit0() const { return bit(daw_command::preset_navigation, 0); }
    bool flag_54_bit1() const { return bit(daw_command::preset_navigation, 1); }

private:
    std::uint8_t value_of(daw_command flag) const { return flags_[static_cast<std::uint8_t>(flag)]; }
    bool on(daw_command flag) const { return value_of(flag) != 0; }
    bool bit(daw_command flag, unsigned bit) const { return ((value_of(flag) >> bit) & 1u) != 0; }

    std::array<std::uint8_t, 128> flags_{};
};

class IDawStateConverter {
public:
    virtual ~IDawStateConverter() = default;

    virtual const daw_state& state() const = 0;
    virtual void set_device_protocol_version(std::uint8_t version) = 0;
    virtual void reset_tracks() = 0;

    virtual void send_device_hello() = 0;
    // A command with the value 1: a button of the DAW's.
    virtual void send_button(daw_command command) = 0;
    // Value 127 (previous) or 1 (next).
    virtual void send_step(daw_command navigation, bool next) = 0;
    virtual void send_shift(bool pressed) = 0;
    virtual void send_parameters_page(bool active) = 0;
    // Limited to -63..63.
    virtual void send_encoder_steps(int steps) = 0;
    virtual void send_loop_encoder_steps(int steps) = 0;
    virtual void send_encoder_delta(float delta) = 0;
    virtual void send_delta_101(float delta) = 0;
    virtual void send_tempo(float bpm) = 0;
    virtual void send_plugin_selection(const std::vector<std::uint8_t>& path) = 0;
    // Nothing for an index above 7.
    virtual void send_track_command(daw_command command, std::uint8_t index) = 0;
    virtual void change_track_volume(std::uint8_t index, float delta) = 0;
    virtual void change_track_pan(std::uint8_t index, float delta) = 0;
    virtual void change_parameter(std::uint8_t index, float delta) = 0;

    virtual void handle_daw_message(const daw_message& message) = 0;

    // 0 below DAW protocol 4, else 1, or 2 in high resolution.
    virtual std::uint8_t value_resolution() const = 0;
    virtual bool daw_protocol_at_least_4() const = 0;
    // True below device protocol 3, else controller 24.
    virtual bool tempo_flag() const = 0;
    // The first selected track, 0 when none is.
    virtual std::size_t selected_track_index() const = 0;
    // The first selected track, track 0 when none is, an empty track when
    // there are no tracks.
    virtual const daw_track& selected_track() const = 0;
};

class DawStateConverter final : public IDawStateConverter {
public:
    DawStateConverter(command_function command_sender, sysex_function sysex_sender,
                      std::uint32_t default_track_orientation);

    const daw_state& state() const override { return state_; }
    void set_device_protocol_version(std::uint8_t version) override { state_.device_protocol_version = version; }
    void reset_tracks() override;

    void send_device_hello() override;
    void send_button(daw_command command) override;
    void send_step(daw_command navigation, bool next) override;
    void send_shift(bool pressed) override;
    void send_parameters_page(bool active) override;
    void send_encoder_steps(int steps) override;
    void send_loop_encoder_steps(int steps) override;
    void send_encoder_delta(float delta) override;
    void send_delta_101(float delta) override;
    void send_tempo(float bpm) override;
    void send_plugin_selection(const std::vector<std::uint8_t>& path) override;
    void send_track_command(daw_command command, std::uint8_t index) override;
    void change_track_volume(std::uint8_t index, float delta) override;
    void change_track_pan(std::uint8_t index, float delta) override;
    void change_parameter(std::uint8_t index, float delta) override;

    void handle_daw_message(const daw_message& message) override;

    std::uint8_t value_resolution() const override;
    bool daw_protocol_at_least_4() const override { return state_.daw_protocol_version > 3; }
    bool tempo_flag() const override;
    std::size_t selected_track_index() const override;
    const daw_track& selected_track() const override;

private:
    void send(daw_command command, std::uint8_t value) const;
    void send_message(std::uint8_t id, std::uint8_t value, std::uint8_t index, const std::vector<std::uint8_t>& payload) const;
    void change(std::uint8_t kind, daw_command first_command, std::uint8_t index, float delta, bool needs_delta);
    void hello(std::uint8_t version);
    void handle_flag_change(const daw_flag_change& change);
    void handle_state_message(const daw_state_message& message);
    // The track at a message's index, or null past the track list.
    daw_track* track_at(std::uint8_t index);

    command_function command_sender_;
    sysex_function sysex_sender_;
    std::uint32_t default_track_orientation_;
    daw_state state_;
    plugin_chain_reassembler chain_chunks_;
};

}  // namespace vq::generic_daw
