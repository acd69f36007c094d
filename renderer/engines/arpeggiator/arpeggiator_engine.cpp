/*
 * Turns held keys into timed notes, channel by channel. Incoming packets are either taken, which
 * changes the table of held notes, or passed on to the output group. The first taken key starts
 * the engine and the release of the last one stops it; in between, schedule_next_note plays one
 * step and schedules itself again on the clock. Each step draws its notes from a chain of
 * generator and adaptors chosen by the settings. A send may lead back into reset(), so code that
 * goes on after sending compares a reset mark first.
 */
#include "engines/arpeggiator/arpeggiator_engine.hpp"

#include "base/midi/value_scaling.hpp"
#include "base/tlsf/global_tlsf_allocator.hpp"
#include "base/util/environment.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"

#include <boost/container/static_vector.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::odr::renderer {
namespace {

using namespace arpeggiator_generators;

constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t poly_pressure = 0xA0;
// Sent with the note-offs made here; the release velocity of the player's key is not carried over.
constexpr std::uint8_t release_velocity = 64;
constexpr std::size_t packet_buffer_size = 128;

using packet_buffer = boost::container::static_vector<midi::universal_packet, packet_buffer_size>;

double to_fraction(std::uint16_t velocity)
{
    // Two divisors, so that the centre and the top both map exactly: 0x8000 gives 0.5 and 0xFFFF
    // gives 1.0.
    return velocity > 0x8000 ? velocity / 65535.0 : velocity / 65536.0;
}

// The inverse of to_fraction, up to rounding down. 0.5 gives 0x8000, and 0.75 gives 32768 + 16383
// = 49151. The ends are clamped first because converting a double that does not fit the integer
// type is undefined.
std::uint16_t to_16_bits(double x)
{
    if (x <= 0.0) {
        return 0;
    }
    if (x >= 1.0) {
        return 0xFFFF;
    }
    if (x <= 0.5) {
        return static_cast<std::uint16_t>(x * 65536.0);
    }
    return static_cast<std::uint16_t>(0x8000 + static_cast<std::uint32_t>((x - 0.5) * 65535.0));
}

std::uint16_t threshold_for(float dynamic)
{
    // The input velocity that, multiplied by dynamic, reaches 1/128, the lowest audible MIDI 1.0
    // step. Dynamic 1 gives 512 and dynamic 0.5 gives 1024. Dynamic 0 divides to infinity, which
    // clamps to 0xFFFF.
    return to_16_bits((1.0 / 128.0) / static_cast<double>(dynamic));
}

bool is_channel_voice(const midi::universal_packet& packet)
{
    const auto type = packet.message_type();
    return type == midi::message_type_midi1_channel_voice || type == midi::message_type_midi2_channel_voice;
}

std::uint8_t note_of(const midi::universal_packet& packet)
{
    // MIDI 1.0 and MIDI 2.0 channel voice packets both carry the note here: a first word of
    // 0x20903C64 gives 0x3C, note 60.
    return static_cast<std::uint8_t>((packet.words[0] >> 8) & 0x7F);
}

std::uint16_t velocity_of(const midi::universal_packet& packet)
{
    // MIDI 1.0 has seven bits at the low end of the first word, widened here; MIDI 2.0 has sixteen
    // bits in the upper half of the second word.
    return packet.message_type() == midi::message_type_midi1_channel_voice
        ? static_cast<std::uint16_t>(midi_support::scale_7_to_16(packet.words[0] & 0x7F))
        : static_cast<std::uint16_t>(packet.words[1] >> 16);
}

// A MIDI 1.0 note-on with velocity 0 is a note-off.
bool is_note_off(const midi::universal_packet& packet)
{
    const std::uint8_t kind = packet.status() & 0xF0;
    return kind == note_off ||
        (kind == note_on && packet.message_type() == midi::message_type_midi1_channel_voice &&
         (packet.words[0] & 0x7F) == 0);
}

bool is_note_on(const midi::universal_packet& packet)
{
    // A MIDI 2.0 note-on of velocity 0 still counts as a note-on, since is_note_off makes that
    // exception for MIDI 1.0 only.
    return (packet.status() & 0xF0) == note_on && !is_note_off(packet);
}

// Note repeat runs as a chord arpeggio with its own rate, swing, gate and hold, the other fields
// keeping their defaults. The rest of the engine therefore deals with one kind of settings.
arpeggiator_engine_settings engine_settings_of(const arpeggiator_settings& settings)
{
    if (const auto* repeat = std::get_if<note_repeat_engine_settings>(&settings.engine)) {
        arpeggiator_engine_settings chord;
        chord.type = models::arpeggiator_type::chord;
        chord.rate = repeat->rate;
        chord.swing = repeat->swing;
        chord.gate = repeat->gate;
        chord.hold = repeat->hold;
        return chord;
    }
    return std::get<arpeggiator_engine_settings>(settings.engine);
}

}  // namespace

// The adaptors get functions that look up their inner generator, not references to it:
// build_generator replaces the object inside the variant, and which link comes next depends on
// settings_. From the inside out the chain is generator, inversion, octaves, repeat.
arpeggiator_engine::arpeggiator_engine(std::shared_ptr<midi_clock> clock)
    : clock_(std::move(clock)),
      transportRequest_(clock_->make_transport_controller()),
      alternativeHoldMode_(vq::util::getenv_flag("TARN_ENABLE_ALTERNATIVE_NOTE_REPEAT_HOLD_MODE")),
      generator_(std::in_place_index<0>, heldNotes_, tlsf::global_memory_resource),
      inversionAdaptor_(make_delegate_arpeggiator_note_generator(
          [this]() -> abstract_arpeggiator_note_generator& { return generator(); })),
      octaveAdaptor_(make_delegate_arpeggiator_note_generator(
          [this]() -> abstract_arpeggiator_note_generator& { return inversion_link(); })),
      repeatAdaptor_(make_delegate_arpeggiator_note_generator(
          [this]() -> abstract_arpeggiator_note_generator& { return repeat_inner(); }))
{
    // The default settings do not go through apply_settings, so the timing parts are loaded with
    // them here.
    stepDelta_.set_step(rate_ticks(settings_.rate));
    noteDuration_.set_length(rate_ticks(settings_.rate));
    gateFilter_.set_gate(settings_.gate);
    repeatAdaptor_.set_count(settings_.repeat);
}

arpeggiator_engine::~arpeggiator_engine()
{
    // The step callback captures this object and must not fire after it is gone. Pending note-offs
    // may stay, as they were scheduled as packets and not as callbacks.
    clock_->cancel(nextStepEvent_);
}

abstract_arpeggiator_note_generator& arpeggiator_engine::generator()
{
    // The reference is good only until build_generator puts another generator into the variant.
    return std::visit([](auto& g) -> abstract_arpeggiator_note_generator& { return g; }, generator_);
}

abstract_arpeggiator_note_generator& arpeggiator_engine::inversion_link()
{
    if (settings_.inversion != 0) {
        return inversionAdaptor_;
    }
    return generator();
}

abstract_arpeggiator_note_generator& arpeggiator_engine::repeat_inner()
{
    // The up-and-down generator receives octaves and inversions directly in apply_settings; going
    // through the adaptors as well would apply them twice.
    if (settings_.type == models::arpeggiator_type::up_down) {
        return generator();
    }
    if (settings_.octaves > 1) {
        return octaveAdaptor_;
    }
    return inversion_link();
}

abstract_arpeggiator_note_generator& arpeggiator_engine::retrigger_inner()
{
    if (settings_.repeat > 1) {
        return repeatAdaptor_;
    }
    return repeat_inner();
}

std::uint8_t arpeggiator_engine::output_velocity(std::uint16_t velocity) const
{
    const double x = static_cast<double>(settings_.dynamic) * to_fraction(velocity);
    if (x <= 0.0) {
        return 0;
    }
    if (x >= 1.0) {
        return 127;
    }
    // Keeps the top seven of sixteen bits: dynamic 1 and velocity 0x8000 give 0.5, then 0x8000,
    // then 64.
    return static_cast<std::uint8_t>(to_16_bits(x) >> 9);
}

// Notes made by the engine leave as MIDI 1.0 even when the key came in as MIDI 2.0. The status
// byte must already include the channel.
midi::universal_packet arpeggiator_engine::make_packet(std::uint8_t status, std::uint8_t note, std::uint8_t value) const
{
    // A MIDI 1.0 note-on of velocity 0 would be heard as a note-off.
    if ((status & 0xF0) == note_on && value == 0) {
        value = 1;
    }
    return midi::midi1_channel_voice(outputGroup_, status, note, value);
}

// ---- input ----

void arpeggiator_engine::track(const midi::universal_packet& packet)
{
    // Used while the arpeggiator is off: the table follows the keys without sending, so that
    // switching on knows which notes are down.
    if (!is_channel_voice(packet)) {
        return;
    }
    auto& table = (*heldNotes_)[packet.status() & 0x0F];
    if (is_note_off(packet)) {
        table.release(note_of(packet));
    } else if (is_note_on(packet)) {
        table.add(note_of(packet), velocity_of(packet));
    }
}

void arpeggiator_engine::process(const midi::universal_packet& packet)
{
    if (!enabled_) {
        track(packet);
        return;
    }
    // Taken before the first possible send, so that a reset caused by any of them is noticed
    // below.
    const auto mark = reset_mark();
    auto result = classify_packet(packet);
    if (!result.taken) {
        clock_->send_packet(midi::with_group(packet, outputGroup_));
        return;
    }
    const std::uint8_t channel = packet.status() & 0x0F;
    // The generators must learn of the new table before a late note advances them or the engine
    // starts.
    if (result.notes_changed) {
        notes_changed(channel);
    }
    if (result.late_note) {
        clock_->send_packet(*result.late_note);
        if (reset_since(mark)) {
            return;
        }
        // The late note stands for this channel's first step, so the sequence moves past it. A
        // chord has no such position to move.
        if (settings_.type != models::arpeggiator_type::chord) {
            advance_channel(channel);
        }
    }
    if (!reset_since(mark)) {
        apply_action(result.action);
    }
}

void arpeggiator_engine::process_packets(std::span<const midi::universal_packet> packets)
{
    if (!enabled_) {
        for (const auto& packet : packets) {
            track(packet);
        }
        return;
    }
    const auto mark = reset_mark();
    std::bitset<16> changed;
    std::bitset<16> late;
    packet_buffer out;
    auto action = engine_action::none;
    for (const auto& packet : packets) {
        auto result = classify_packet(packet);
        // classify_packet can send poly pressure itself, so a reset may already have happened; the
        // rest of the span is then dropped.
        if (reset_since(mark)) {
            return;
        }
        const std::uint8_t channel = packet.status() & 0x0F;
        std::optional<midi::universal_packet> to_send;
        if (!result.taken) {
            to_send = midi::with_group(packet, outputGroup_);
        } else {
            changed[channel] = changed[channel] || result.notes_changed;
            if (result.late_note) {
                to_send = result.late_note;
                late.set(channel);
            }
            if (result.action != engine_action::none) {
                action = result.action;
            }
        }
        if (to_send) {
            // A long span leaves in chunks; no packet is lost.
            if (out.size() == out.capacity()) {
                clock_->send_packets(std::span{out.data(), out.size()});
                out.clear();
                if (reset_since(mark)) {
                    return;
                }
            }
            out.push_back(*to_send);
        }
    }
    // Each changed channel is told once, after the whole span is in the table, so a chord of four
    // keys costs one call and not four.
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        if (changed[channel]) {
            notes_changed(channel);
        }
    }
    if (!out.empty()) {
        clock_->send_packets(std::span{out.data(), out.size()});
        if (reset_since(mark)) {
            return;
        }
    }
    if (settings_.type != models::arpeggiator_type::chord) {
        for (std::uint8_t channel = 0; channel < 16; ++channel) {
            if (late[channel]) {
                advance_channel(channel);
            }
        }
    }
    // Comes last so that the first step, which can play at once, sees every key of the span.
    apply_action(action);
}

auto arpeggiator_engine::classify_packet(const midi::universal_packet& packet) -> classification
{
    if (!is_channel_voice(packet)) {
        return {};
    }
    const std::uint8_t channel = packet.status() & 0x0F;
    const std::uint8_t note = note_of(packet);
    // Both ends belong to the range. Keys outside it pass through and sound directly.
    const bool in_range = note >= settings_.min_key && note <= settings_.max_key;
    if (is_note_off(packet)) {
        // A held note's release is taken even outside the range, because the range may have been
        // narrowed while the key was down and the note would otherwise stay in the table.
        if (in_range || (*heldNotes_)[channel].is_held(note)) {
            return key_up(channel, note);
        }
        return {};
    }
    if (is_note_on(packet)) {
        return in_range ? key_down(channel, note, velocity_of(packet)) : classification{};
    }
    if ((packet.status() & 0xF0) == poly_pressure && in_range) {
        take_poly_pressure(packet, channel, note);
        classification result;
        result.taken = true;
        return result;
    }
    return {};
}

void arpeggiator_engine::take_poly_pressure(const midi::universal_packet& packet, std::uint8_t channel,
                                            std::uint8_t note)
{
    // With no steps playing the pressure is dropped, though the packet still counts as taken and
    // is not passed on.
    if (!running_) {
        return;
    }
    // Both formats are brought to 32 bits, so a shift by 25 later leaves the seven bits MIDI 1.0
    // needs.
    const std::uint32_t pressure = packet.message_type() == midi::message_type_midi1_channel_voice
        ? midi_support::scale_7_to_32(packet.words[0] & 0x7F)
        : packet.words[1];
    // An unexpired note-off means the note is sounding and can take the pressure now. Otherwise
    // the latest value waits, and play_step sends it after the next note-on.
    if (!noteOffEvents_[channel][note].expired()) {
        clock_->send_packet(make_packet(static_cast<std::uint8_t>(poly_pressure | channel), note,
                                        static_cast<std::uint8_t>(pressure >> 25)));
    } else {
        pendingPressure_[channel][note] = {pressure, true};
    }
}

auto arpeggiator_engine::key_down(std::uint8_t channel, std::uint8_t note, std::uint16_t velocity) -> classification
{
    classification result;
    result.taken = true;
    result.notes_changed = true;
    // Must come before the note is added: late_note looks at whether the channel's table is still
    // empty.
    result.late_note = late_note(channel, note, velocity);
    auto& table = (*heldNotes_)[channel];
    if (alternativeHoldMode_) {
        // In this mode a key works as a toggle: while hold is on, pressing a held note again
        // removes it, and removing the last one stops the engine.
        if (hold_ && table.is_held(note)) {
            table.release(note);
            result.action = any_note_held() ? engine_action::none : engine_action::stop;
        } else {
            table.add(note, velocity);
            result.action = running_ ? engine_action::none : engine_action::start;
        }
        return result;
    }
    // The key is down again, so the note must not go with the latched ones released below.
    latchedNotes_[channel].reset(note);
    if (!table.is_held(note)) {
        table.add(note, velocity);
        if (!running_) {
            result.action = engine_action::start;
        }
    }
    // A new press ends the notes whose keys are already up: with C and E latched, pressing G
    // leaves only G. G was added first, so the table does not run empty in between.
    if (latchedNotes_[channel].any()) {
        release_latched_notes(channel);
    }
    return result;
}

auto arpeggiator_engine::key_up(std::uint8_t channel, std::uint8_t note) -> classification
{
    auto& table = (*heldNotes_)[channel];
    // Not a note of the arpeggiator, so the note-off is passed on and can end a note that was sent
    // directly.
    if (!table.is_held(note)) {
        return {};
    }
    classification result;
    result.taken = true;
    // With hold on the note stays in the table. The alternative mode waits for a second press,
    // while the normal mode marks it as latched until a new key or the end of hold releases it.
    if (hold_) {
        if (alternativeHoldMode_) {
            result.notes_changed = true;
        } else {
            latchedNotes_[channel].set(note);
        }
        return result;
    }
    table.release(note);
    result.notes_changed = true;
    result.action = any_note_held() ? engine_action::none : engine_action::stop;
    return result;
}

std::optional<midi::universal_packet> arpeggiator_engine::late_note(std::uint8_t channel, std::uint8_t note,
                                                                    std::uint16_t velocity)
{
    // Until the first step has played there is no note-off time to share, and a velocity under the
    // threshold would not sound in a step either.
    if (!running_ || !firstNoteOffTime_ || !passes_threshold(velocity)) {
        return std::nullopt;
    }
    // Apart from chords, a late note is allowed only as the first key of its channel; further keys
    // wait for their turn in the sequence.
    if (settings_.type != models::arpeggiator_type::chord && !(*heldNotes_)[channel].empty()) {
        return std::nullopt;
    }
    // The position is brought up to date first, so the deadline is compared with the present and
    // not with the last dispatch.
    clock_->update_position(false);
    if (clock_->position() > lateNoteDeadline_) {
        return std::nullopt;
    }
    // The late note ends together with the notes of the first step, not a full length after its
    // own key press.
    schedule_note_off(channel, note, *firstNoteOffTime_);
    return make_packet(static_cast<std::uint8_t>(note_on | channel), note, output_velocity(velocity));
}

void arpeggiator_engine::apply_action(engine_action action)
{
    if (action == engine_action::start) {
        start_engine();
    } else if (action == engine_action::stop) {
        stop_engine();
    }
}

// ---- playing ----

void arpeggiator_engine::start_engine()
{
    // Set before anything is dispatched, since schedule_next_note does nothing while this is
    // false.
    running_ = true;
    if (clock_->transport_running()) {
        // Someone else drives the transport: the first step waits for the next beat.
        const auto& transport = clock_->transport_position();
        // Guards the division below against a transport that reports no ticks per beat.
        const auto beat = std::max<std::int64_t>(transport.ticks_per_beat, 1);
        const auto p = transport.position_in_bar;
        // Rounds up to a beat: at position 1000 with 960 ticks per beat this gives 1920, a wait of
        // 920 ticks. Exactly on a beat, such as 960, it gives the same position and no wait.
        const auto start = (p + beat - 1) / beat * beat;
        stepTime_ = clock_->from_transport_ticks(start - p + transport.ticks_since_start);
        nextStepEvent_ = clock_->schedule_at(stepTime_, [this] { schedule_next_note(); });
        return;
    }
    transportRequest_->start();
    stepTime_ = clock_->position();
    // Keys of a chord rarely land together; those arriving up to 50 ms after the start can still
    // join the first step through late_note.
    lateNoteDeadline_ = stepTime_ + clock_->ticks_in_50ms();
    // Cleared so that play_step records the note-off time of this start's first step.
    firstNoteOffTime_.reset();
    // The first step plays at once, dispatched by the clock, so that the
    // note-ons of all channels leave in one send.
    nextStepEvent_ = clock_->schedule_at(stepTime_, [this] { schedule_next_note(); });
    clock_->advance_to(stepTime_, true);
}

void arpeggiator_engine::stop_engine()
{
    // Scheduled note-offs are left alone here, so sounding notes end at their own time, and
    // hand_back_held_notes can still tell which ones sound.
    transportRequest_->stop();
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        reset_channel(channel);
    }
    clock_->cancel(nextStepEvent_);
    nextStepEvent_.reset();
    running_ = false;
}

void arpeggiator_engine::schedule_next_note()
{
    // This event has just fired; dropping its handle keeps stop_engine from cancelling a spent
    // one.
    nextStepEvent_.reset();
    if (!running_) {
        return;
    }
    const auto mark = reset_mark();
    // Worked out once per step, so the channels share one length and the gate filter moves on only
    // once. A missing duration or gate result counts as zero.
    const auto length = gateFilter_.filter(noteDuration_.next_duration().value_or(0)).value_or(0);
    for (std::uint8_t channel = 0; channel < 16 && !reset_since(mark); ++channel) {
        if (!(*heldNotes_)[channel].empty()) {
            activeChannels_.set(channel);
            play_step(channel, length);
        } else if (activeChannels_[channel]) {
            // The channel has just run out of notes. It is reset once, so its next keys begin the
            // pattern and sequence from the start.
            activeChannels_.reset(channel);
            reset_channel(channel);
        }
    }
    // A reset from within a send has stopped the steps.
    if (reset_since(mark) || !running_) {
        return;
    }
    // Counts from the planned time of this step and not from the clock's present, so late
    // dispatches do not add up to drift.
    stepTime_ += swingFilter_.filter(stepDelta_.next_delta());
    nextStepEvent_ = clock_->schedule_at(stepTime_, [this] { schedule_next_note(); });
}

void arpeggiator_engine::play_step(std::uint8_t channel, std::int64_t note_length)
{
    // A rest in the pattern returns before the generator advances, so no note of the sequence is
    // skipped.
    if (settings_.sequence_number && !patternPositions_[channel].next(stepPattern_)) {
        return;
    }
    advance_channel(channel);
    // A copy: a reset from within the send below restarts the generators.
    const auto& step = retrigger_inner().current_step(channel).notes;
    boost::container::static_vector<step_note, 128> notes(step.begin(),
                                                          step.begin() + static_cast<std::ptrdiff_t>(
                                                                             std::min<std::size_t>(step.size(), 128)));
    packet_buffer out;
    for (const auto& [note, velocity] : notes) {
        // Room for a note-off, a note-on and a pressure; more than 42 notes leave in chunks.
        if (out.capacity() - out.size() < 3) {
            clock_->send_packets(std::span{out.data(), out.size()});
            out.clear();
        }
        auto& note_off_event = noteOffEvents_[channel][note];
        // Happens when a note lasts into its next step. It is ended now and its scheduled note-off
        // cancelled, which would otherwise cut the new note short.
        if (!note_off_event.expired()) {
            clock_->cancel(note_off_event);
            out.push_back(make_packet(static_cast<std::uint8_t>(note_off | channel), note, release_velocity));
        }
        // The check follows the note-off above, so a note too soft to play again still has its
        // earlier sound ended.
        if (!passes_threshold(velocity)) {
            continue;
        }
        out.push_back(make_packet(static_cast<std::uint8_t>(note_on | channel), note, output_velocity(velocity)));
        auto& pressure = pendingPressure_[channel][note];
        if (pressure.pending) {
            out.push_back(make_packet(static_cast<std::uint8_t>(poly_pressure | channel), note,
                                      static_cast<std::uint8_t>(pressure.pressure >> 25)));
            pressure.pending = false;
        }
    }
    clock_->send_packets(std::span{out.data(), out.size()});
    // The notes sent get their note-offs even when the send reset the arpeggiator.
    for (const auto& [note, velocity] : notes) {
        // The same test as for the note-ons, so each one sent gets its note-off and skipped notes
        // get none.
        if (passes_threshold(velocity)) {
            schedule_note_off(channel, note, stepTime_ + note_length);
        }
    }
    // Kept from the first step only; late_note gives the same end to keys that join it.
    if (!firstNoteOffTime_) {
        firstNoteOffTime_ = stepTime_ + note_length;
    }
}

void arpeggiator_engine::schedule_note_off(std::uint8_t channel, std::uint8_t note, midi_timing::midi_time_point at)
{
    // The handle also serves as the sign that the note is sounding: play_step, take_poly_pressure
    // and hand_back_held_notes all check whether it has expired.
    noteOffEvents_[channel][note] = clock_->schedule_packet_at(
        at, make_packet(static_cast<std::uint8_t>(note_off | channel), note, release_velocity));
}

void arpeggiator_engine::advance_channel(std::uint8_t channel)
{
    // Without retrigger the sequence runs on and its own generators decide when it wraps.
    if (settings_.retrigger == 0) {
        retrigger_inner().next_note(channel);
        return;
    }
    auto& counter = retriggerCounters_[channel];
    auto& inner = retrigger_inner();
    // With a count of 3 the counter goes 0, 1, 2, 3; the fourth step finds 3, restarts the
    // sequence, plays its first note and sets the counter to 1.
    if (counter >= retriggerCount_) {
        inner.restart(channel);
        inner.next_note(channel);
        counter = 1;
    } else {
        inner.next_note(channel);
        // Overrides the generator's own mark: before the first restart, only the step played with
        // the counter at 0 starts a pass.
        inner.current_step(channel).pass_started = counter == 0;
        ++counter;
    }
}

void arpeggiator_engine::notes_changed(std::uint8_t channel)
{
    retrigger_inner().notes_changed(channel);
}

void arpeggiator_engine::reset_channel(std::uint8_t channel)
{
    patternPositions_[channel].reset();
    retriggerCounters_[channel] = 0;
    retrigger_inner().restart(channel);
}

// Changes the table only. key_down reports the change in its result, and apply_settings tells the
// generators afterwards.
void arpeggiator_engine::release_latched_notes(std::uint8_t channel)
{
    auto& latched = latchedNotes_[channel];
    auto& table = (*heldNotes_)[channel];
    for (std::uint8_t note = 0; note < 128; ++note) {
        if (latched[note]) {
            table.release(note);
        }
    }
    latched.reset();
}

void arpeggiator_engine::take_over_held_notes()
{
    // Those keys sounded on the direct path.
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        for (std::uint8_t note = 0; note < 128; ++note) {
            if ((*heldNotes_)[channel].is_held(note)) {
                // From here on the key's release is taken by the arpeggiator, so without this
                // note-off the directly played note would hang.
                clock_->send_packet(make_packet(static_cast<std::uint8_t>(note_off | channel), note, release_velocity));
            }
        }
    }
}

void arpeggiator_engine::hand_back_held_notes()
{
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        for (std::uint8_t note = 0; note < 128; ++note) {
            const auto& table = (*heldNotes_)[channel];
            if (!table.is_held(note)) {
                continue;
            }
            auto& note_off_event = noteOffEvents_[channel][note];
            // Two facts decide each held note: whether it sounds, and whether its key is up but
            // latched. Sounding and latched ends it, sounding with the key down lets it go on,
            // silent with the key down starts it, and silent and latched needs nothing.
            const bool sounds = !note_off_event.expired();
            const bool latched = latchedNotes_[channel][note];
            if (sounds && latched) {
                clock_->send_packet(make_packet(static_cast<std::uint8_t>(note_off | channel), note, release_velocity));
            } else if (sounds) {
                // The key is still down: its note keeps sounding.
                clock_->cancel(note_off_event);
            } else if (!latched) {
                // Restores the key's own velocity without dynamic; 0x8000, for instance, becomes
                // 64.
                clock_->send_packet(make_packet(static_cast<std::uint8_t>(note_on | channel), note,
                                                static_cast<std::uint8_t>(table.note(note).velocity >> 9)));
            }
        }
    }
}

// ---- settings ----

void arpeggiator_engine::update_settings(const arpeggiator_settings& settings)
{
    const auto engine_settings = engine_settings_of(settings);
    // Checked before anything is touched, so refused settings leave the previous ones fully in
    // force, the enabled flag included.
    if (static_cast<std::uint8_t>(engine_settings.rate) > static_cast<std::uint8_t>(models::arpeggiator_rate::onehundredandtwentyeighth) ||
        (engine_settings.sequence_number && *engine_settings.sequence_number >= sequence_count)) {
        spdlog::warn("arpeggiator_engine::update_settings: rate {} or sequence {} does not exist, settings refused",
                     static_cast<int>(engine_settings.rate), engine_settings.sequence_number.value_or(0));
        return;
    }
    // Applied even while the arpeggiator is off, so it starts with current settings when switched
    // on.
    apply_settings(engine_settings);
    if (settings.enabled == enabled_) {
        return;
    }
    enabled_ = settings.enabled;
    if (enabled_) {
        if (any_note_held()) {
            const auto mark = reset_mark();
            take_over_held_notes();
            if (!reset_since(mark)) {
                start_engine();
            }
        }
        return;
    }
    // The order matters: stopping first prevents further steps, handing back needs the latched
    // marks, and only then are latched notes released, leaving just the keys that are down.
    stop_engine();
    hand_back_held_notes();
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        release_latched_notes(channel);
    }
}

// Replacing the generator discards its position and settings, so apply_settings sets the offset
// and inversions again after a change of type.
void arpeggiator_engine::build_generator(models::arpeggiator_type type)
{
    auto* resource = tlsf::global_memory_resource;
    switch (type) {
    case models::arpeggiator_type::up:
        generator_.emplace<arpeggiator_note_generator_up>(heldNotes_, resource);
        break;
    case models::arpeggiator_type::down:
        generator_.emplace<arpeggiator_note_generator_down>(heldNotes_, resource);
        break;
    case models::arpeggiator_type::up_down:
        generator_.emplace<arpeggiator_note_generator_up_and_down>(heldNotes_, resource);
        break;
    case models::arpeggiator_type::order_played:
        generator_.emplace<arpeggiator_note_generator_note_order>(heldNotes_, resource);
        break;
    case models::arpeggiator_type::chord:
        generator_.emplace<note_repeat_note_number_generator>(heldNotes_, resource);
        break;
    default:
        spdlog::warn("arpeggiator_engine::apply_settings: no generator for type {}, the previous one plays",
                     static_cast<int>(type));
        break;
    }
}

void arpeggiator_engine::apply_settings(const arpeggiator_engine_settings& settings)
{
    // The pattern depends on the sequence number and on whether the rate is a triplet. settings_
    // still holds the old values here and must not be replaced before the comparisons below are
    // done.
    if (settings.sequence_number &&
        (settings.sequence_number != settings_.sequence_number ||
         is_triplet_rate(settings.rate) != is_triplet_rate(settings_.rate))) {
        stepPattern_ = sequence_pattern(*settings.sequence_number, is_triplet_rate(settings.rate)).value_or(stepPattern_);
    }
    const auto step = rate_ticks(settings.rate);
    stepDelta_.set_step(step);
    noteDuration_.set_length(step);
    swingFilter_.set_swing(settings.swing);
    gateFilter_.set_gate(settings.gate);

    const bool type_changed = settings.type != settings_.type;
    if (type_changed) {
        build_generator(settings.type);
    }
    // Looked up after build_generator, because a pointer taken earlier would refer to a destroyed
    // generator.
    auto* up_and_down = std::get_if<arpeggiator_note_generator_up_and_down>(&generator_);
    if (up_and_down) {
        up_and_down->set_octaves(settings.octaves);
    } else {
        octaveAdaptor_.set_count(settings.octaves);
        octaveAdaptor_.set_upwards(settings.type != models::arpeggiator_type::down);
        for (std::uint8_t channel = 0; channel < 16; ++channel) {
            // A counter past the new count would point at an octave that no longer exists: going
            // from 4 octaves to 2 with the counter at 3 restarts that channel.
            if (octaveAdaptor_.octave_counter(channel) > settings.octaves) {
                octaveAdaptor_.restart(channel);
            }
        }
    }
    if (settings.dynamic != settings_.dynamic) {
        velocityThreshold_ = threshold_for(settings.dynamic);
    }
    // Zero leaves the adaptor's count as it was; retrigger_inner bypasses the adaptor for repeats
    // of 0 and 1.
    if (settings.repeat != 0) {
        repeatAdaptor_.set_count(settings.repeat);
    }
    if (settings.retrigger != 0) {
        retriggerCount_ = settings.retrigger;
    }
    // A newly built generator does not have the offset yet, so a change of type sets it even when
    // the value is the same.
    if (type_changed || settings.offset != settings_.offset) {
        generator().set_offset(settings.offset);
    }
    if (up_and_down && (type_changed || settings.inversion != settings_.inversion)) {
        up_and_down->set_inversions(settings.inversion);
    } else if (type_changed || settings.inversion != settings_.inversion) {
        inversionAdaptor_.set_count(settings.inversion);
        inversionAdaptor_.set_upwards(settings.type != models::arpeggiator_type::down);
        for (std::uint8_t channel = 0; channel < 16; ++channel) {
            if (inversionAdaptor_.step_counter(channel) > settings.inversion) {
                inversionAdaptor_.restart(channel);
            }
        }
    }
    settings_ = settings;
    // Turning hold off releases the notes whose keys are already up; keys still pressed stay in
    // the table.
    if (hold_ && !settings.hold) {
        for (std::uint8_t channel = 0; channel < 16; ++channel) {
            release_latched_notes(channel);
        }
    }
    hold_ = settings.hold;
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        notes_changed(channel);
    }
}

void arpeggiator_engine::reset()
{
    // While the engine is stopped the table is kept, since with the arpeggiator off it tracks keys
    // that are really down.
    if (!running_) {
        return;
    }
    // Raised first, so that callers further up the stack find their mark outdated and drop the
    // rest of their work.
    ++resets_;
    // The cleared keys must be pressed again to play. Their later note-offs find nothing held and
    // are passed on.
    heldNotes_->clear();
    stop_engine();
}

}  // namespace vq::odr::renderer
