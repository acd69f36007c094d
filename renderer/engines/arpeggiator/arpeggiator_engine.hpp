#pragma once

#include "base/midi/universal_packet.hpp"
#include "engines/arpeggiator/arpeggiator_settings.hpp"
#include "engines/arpeggiator/channel_note_table.hpp"
#include "engines/arpeggiator/note_adaptors.hpp"
#include "engines/arpeggiator/note_generators.hpp"
#include "engines/arpeggiator/rhythm_generators.hpp"
#include "engines/arpeggiator/up_and_down_generator.hpp"
#include "engines/clock/midi_clock.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>

// The arpeggiator on the MIDI thread. It sees every note of the input group
// and keeps its tables of held notes current; while enabled it plays the held
// notes step by step on the MIDI clock, in the order of its note generator
// reshaped by the inversion, octave, repeat and retrigger links, with the step lengths,
// swing, gate and rhythm patterns of its rate. Everything it plays leaves
// through the clock.
namespace vq::odr::renderer {

class arpeggiator_engine {
public:
    explicit arpeggiator_engine(std::shared_ptr<midi_clock> clock);
    ~arpeggiator_engine();

    arpeggiator_engine(const arpeggiator_engine&) = delete;
    arpeggiator_engine& operator=(const arpeggiator_engine&) = delete;

    void process(const midi::universal_packet& packet);
    void process_packets(std::span<const midi::universal_packet> packets);

    // A record with a rate or sequence past its table is refused with a warning.
    void update_settings(const arpeggiator_settings& settings);
    bool is_enabled() const { return enabled_; }
    bool running() const { return running_; }
    const arpeggiator_engine_settings& settings() const { return settings_; }
    void set_output_group(std::uint8_t group) { outputGroup_ = group & 0x0F; }
    std::uint8_t output_group() const { return outputGroup_; }

    // Lets go of every held note and stops playing; it stays enabled. Notes
    // already sounding still get their note-offs. Safe to call from within a
    // send the arpeggiator or the clock is making.
    void reset();

    const held_note_tables& held_notes() const { return *heldNotes_; }

private:
    enum class engine_action : std::uint8_t { none, start, stop };

    struct classification {
        bool taken = false;
        bool notes_changed = false;
        engine_action action = engine_action::none;
        std::optional<midi::universal_packet> late_note;
    };

    struct pending_pressure {
        std::uint32_t pressure = 0;
        bool pending = false;
    };

    // In another order than arpeggiator_type: up_down comes after order_played.
    using generator_variant =
        std::variant<arpeggiator_generators::arpeggiator_note_generator_up,
                     arpeggiator_generators::arpeggiator_note_generator_down,
                     arpeggiator_generators::arpeggiator_note_generator_note_order,
                     arpeggiator_generators::arpeggiator_note_generator_up_and_down,
                     arpeggiator_generators::note_repeat_note_number_generator>;
    using delegate = arpeggiator_generators::functor_delegate_arpeggiator_note_generator;

    void track(const midi::universal_packet& packet);
    classification classify_packet(const midi::universal_packet& packet);
    classification key_down(std::uint8_t channel, std::uint8_t note, std::uint16_t velocity);
    classification key_up(std::uint8_t channel, std::uint8_t note);
    std::optional<midi::universal_packet> late_note(std::uint8_t channel, std::uint8_t note, std::uint16_t velocity);
    void take_poly_pressure(const midi::universal_packet& packet, std::uint8_t channel, std::uint8_t note);
    void apply_action(engine_action action);

    void start_engine();
    void stop_engine();
    void schedule_next_note();
    void play_step(std::uint8_t channel, std::int64_t note_length);
    void schedule_note_off(std::uint8_t channel, std::uint8_t note, midi_timing::midi_time_point at);
    void advance_channel(std::uint8_t channel);
    void notes_changed(std::uint8_t channel);
    void reset_channel(std::uint8_t channel);
    void release_latched_notes(std::uint8_t channel);
    void take_over_held_notes();
    void hand_back_held_notes();
    bool any_note_held() const { return heldNotes_->size() != 0; }
    // A mark taken before a send, and whether a reset came since: a reset
    // from within a send is noticed up the stack.
    std::uint32_t reset_mark() const { return resets_; }
    bool reset_since(std::uint32_t mark) const { return resets_ != mark; }

    void apply_settings(const arpeggiator_engine_settings& settings);
    void build_generator(models::arpeggiator_type type);
    arpeggiator_generators::abstract_arpeggiator_note_generator& generator();
    // The links of the chain in force, from the generator outwards.
    arpeggiator_generators::abstract_arpeggiator_note_generator& inversion_link();
    arpeggiator_generators::abstract_arpeggiator_note_generator& repeat_inner();
    arpeggiator_generators::abstract_arpeggiator_note_generator& retrigger_inner();

    bool passes_threshold(std::uint16_t velocity) const { return (velocity >> 9) >= (velocityThreshold_ >> 9); }
    std::uint8_t output_velocity(std::uint16_t velocity) const;
    midi::universal_packet make_packet(std::uint8_t status, std::uint8_t note, std::uint8_t value) const;

    std::shared_ptr<midi_clock> clock_;
    std::shared_ptr<midi_clock_transport_controller> transportRequest_;
    std::shared_ptr<held_note_tables> heldNotes_ = std::make_shared<held_note_tables>();
    bool hold_ = false;
    bool running_ = false;
    const bool alternativeHoldMode_;
    std::array<std::bitset<128>, 16> latchedNotes_{};
    std::uint16_t velocityThreshold_ = 512;
    bool enabled_ = false;
    arpeggiator_engine_settings settings_;
    std::uint8_t outputGroup_ = 0;
    midi_timing::midi_time_point stepTime_ = 0;
    std::weak_ptr<midi_clock::scheduled_event> nextStepEvent_;
    std::bitset<16> activeChannels_;
    midi_timing::midi_time_point lateNoteDeadline_ = 0;
    std::optional<midi_timing::midi_time_point> firstNoteOffTime_;
    std::array<std::array<std::weak_ptr<midi_clock::scheduled_event>, 128>, 16> noteOffEvents_{};
    std::array<std::array<pending_pressure, 128>, 16> pendingPressure_{};

    arpeggiator_generators::simple_note_delta_generator stepDelta_;
    arpeggiator_generators::swing_note_delta_filter swingFilter_;
    arpeggiator_generators::step_pattern stepPattern_;
    std::array<arpeggiator_generators::step_pattern_position, 16> patternPositions_{};
    arpeggiator_generators::fixed_note_duration_generator noteDuration_;
    arpeggiator_generators::gate_note_duration_filter gateFilter_;

    generator_variant generator_;
    arpeggiator_generators::arpeggiator_note_generator_inversion_adaptor<delegate> inversionAdaptor_;
    arpeggiator_generators::arpeggiator_note_generator_octave_adaptor<delegate> octaveAdaptor_;
    arpeggiator_generators::arpeggiator_note_generator_repeat_adaptor<delegate> repeatAdaptor_;
    std::uint8_t retriggerCount_ = 8;
    std::array<std::uint8_t, 16> retriggerCounters_{};

    // Counts resets, for reset_since.
    std::uint32_t resets_ = 0;
};

}  // namespace vq::odr::renderer
