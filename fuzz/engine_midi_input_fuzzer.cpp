// Feeds arbitrary MIDI, as the coprocessor delivers it on the MIDI thread,
// into the keyboard's own MIDI processor with its play engines switched on:
// the input chooses the scale engine, the arpeggiator (or note repeat) and the
// MIDI configuration, then a stream of universal packets, sysex messages of
// any group, settings changes and advances of the MIDI clock that dispatch
// the arpeggiator's steps and note-offs. Everything the engine sends goes
// through its text form. Every sanitizer report, and any exception that
// escapes, is a finding.

#include "base/midi/midi_format.hpp"
#include "engines/embedded/embedded_midi_engine.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <boost/asio/io_context.hpp>
#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace {

namespace models = vq::odr::models;
using namespace vq::odr::renderer;

// The engines send MIDI 1.0 and 2.0 channel voice, system and SysEx7 packets;
// a SysEx7 packet with a status past "end" or more than six bytes is a note
// or clock whose group spilled into the message type.
void check_well_formed(const midi::universal_packet& packet)
{
    if (packet.message_type() == midi::message_type_sysex7 &&
        (((packet.words[0] >> 20) & 0x0F) > 3 || ((packet.words[0] >> 16) & 0x0F) > 6)) {
        __builtin_trap();
    }
}

class logging_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        check_well_formed(packet);
        spdlog::trace("out {}", packet);
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        for (const auto& packet : packets) {
            send_universal_packet(packet);
        }
    }
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override { spdlog::trace("out {} {}", group, message); }
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override
    {
        spdlog::trace("out {} {}", group, message);
    }
};

class fixed_provider final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "maker"; }
    std::string_view family() const override { return "family"; }
    std::string_view model() const override { return "model"; }
    std::string_view version() const override { return "1.0.0"; }
    std::string_view serial_number() const override { return "0001"; }
    midi_device_identity device_identity() const override { return {0x00201A, 0x2110, 61, 0x0010000}; }
};

template <class Enum>
Enum pick(FuzzedDataProvider& input, Enum last)
{
    return static_cast<Enum>(input.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(last)));
}

// Both engines on, every other field from the input; rates and sequences one
// past their tables, which the engine refuses.
void choose_settings(FuzzedDataProvider& input, models::fluxplay_engine_model_data& data)
{
    auto& scale = data.scale_model;
    scale.enabled = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    scale.root_note = pick(input, models::root_note::b);
    scale.scale = default_scale_selection(input.ConsumeIntegralInRange<std::size_t>(0, scale_bank_count - 1));
    if (const auto chosen = with_scale_value(scale.scale, input.ConsumeIntegralInRange<std::int64_t>(0, 15))) {
        scale.scale = *chosen;
    }
    scale.scale_mode = pick(input, models::scale_mode::chord_set);
    scale.mapping_mode = pick(input, models::mapping_mode::learn);
    scale.chromatic_chord = pick(input, models::chromatic_chord::trichord);
    scale.diatonic_chord = pick(input, models::diatonic_chord::root_4th_7th);
    scale.chord_set = pick(input, models::chord_set::minor_8);
    scale.position = input.ConsumeIntegral<std::int32_t>();
    scale.auto_position = input.ConsumeBool();

    auto& arpeggiator = data.arpeggiator_model;
    arpeggiator.enabled = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    arpeggiator.mode = pick(input, models::arpeggiator_mode::note_repeat);
    arpeggiator.hold = input.ConsumeBool();
    arpeggiator.current_shortcut = input.ConsumeIntegralInRange<std::uint8_t>(0, 3);
    auto& set = arpeggiator.current_shortcut_settings();
    set.rate = static_cast<models::arpeggiator_rate>(input.ConsumeIntegralInRange<std::uint8_t>(0, 22));
    set.swing = input.ConsumeFloatingPointInRange<float>(0.0F, 1.0F);
    set.gate = input.ConsumeFloatingPointInRange<float>(0.0F, 2.0F);
    set.type = pick(input, models::arpeggiator_type::chord);
    if (input.ConsumeBool()) {
        set.sequence_number = input.ConsumeIntegralInRange<std::uint8_t>(0, 8);
    } else {
        set.sequence_number.reset();
    }
    set.octaves = input.ConsumeIntegralInRange<std::uint8_t>(1, 4);
    set.dynamic = input.ConsumeFloatingPointInRange<float>(0.0F, 2.0F);
    set.retrigger = input.ConsumeIntegralInRange<std::uint8_t>(0, 16);
    set.repeat = input.ConsumeIntegralInRange<std::uint8_t>(0, 8);
    set.offset = input.ConsumeIntegral<std::int8_t>();
    set.inversion = input.ConsumeIntegralInRange<std::uint8_t>(0, 8);
    set.min_key = input.ConsumeIntegralInRange<std::int8_t>(0, 127);
    set.max_key = input.ConsumeIntegralInRange<std::int8_t>(0, 127);

    auto& configuration = data.midi_configuration;
    configuration.use_external_midi_clock = input.ConsumeIntegralInRange<int>(0, 3) == 0;
    configuration.send_midi_clock = input.ConsumeBool();
    configuration.experimental_features_enabled = input.ConsumeBool();
    // Groups as a settings file or the agent may give them, past 15 too.
    configuration.input_note_group = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint8_t>(0, 1)
                                                         : input.ConsumeIntegral<std::uint8_t>();
    configuration.destination_group = input.ConsumeIntegral<std::uint8_t>();
    configuration.tempo = input.ConsumeFloatingPointInRange<float>(1.0F, 999.0F);
}

// A packet most likely of the kinds the engines play: notes, pressure and the
// outside clock's system messages on the first groups.
midi::universal_packet choose_packet(FuzzedDataProvider& input)
{
    midi::universal_packet packet{};
    if (input.ConsumeBool()) {
        static constexpr std::uint32_t kinds[] = {0x20900000, 0x20800000, 0x20A00000, 0x20D00000,
                                                  0x40900000, 0x40800000, 0x40A00000, 0x10F80000};
        packet.words[0] = input.PickValueInArray(kinds) | input.ConsumeIntegral<std::uint32_t>() & 0x010F7F7F;
        packet.words[1] = input.ConsumeIntegral<std::uint32_t>();
        return packet;
    }
    for (auto& word : packet.words) {
        word = input.ConsumeIntegral<std::uint32_t>();
    }
    // SysEx7 packets going in are kept well formed, so that a malformed one
    // going out is the engines' own.
    if (packet.message_type() == midi::message_type_sysex7) {
        const std::uint32_t bytes = ((packet.words[0] >> 16) & 0x0F) % 7;
        packet.words[0] = (packet.words[0] & 0xFF30FFFFu) | bytes << 16;
    }
    return packet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    boost::asio::io_context midi;
    boost::asio::io_context events;
    embedded_midi_engine engine(midi, events, std::make_shared<logging_sender>(), std::make_shared<fixed_provider>());
    auto model = std::make_shared<models::fluxplay_engine_model>();
    model->add_observer(engine.controller());
    midi_clock& clock = engine.fluxplay_engine().clock();
    // The mediator's hand-over takes a few rounds; a running arpeggio keeps
    // the clock's timer due forever, so the rounds are bounded.
    const auto settle = [&] {
        for (int round = 0; round < 16 && midi.poll() + events.poll() > 0; ++round) {
        }
    };
    const auto apply_settings = [&] {
        choose_settings(input, model->data());
        model->notify_model_changed();
        settle();
    };
    apply_settings();
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            apply_settings();
            break;
        case 1: {
            const auto group = input.ConsumeIntegralInRange<std::uint8_t>(0, 2);
            midi::sysex7 message;
            static constexpr std::uint32_t identifiers[] = {0x7E0000, 0x7F0000, 0x7D0000, 0x00217F, 0};
            message.manufacturer = input.PickValueInArray(identifiers);
            message.data = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 300));
            engine.handle_sysex7(group, message);
            break;
        }
        case 2:
            // Steps and note-offs fall due; at the fastest rate a step is 294 ticks.
            clock.advance_to(clock.position() + input.ConsumeIntegralInRange<std::int64_t>(0, 20000), true);
            break;
        case 3:
            engine.reset_arpeggiator();
            break;
        default:
            engine.handle_universal_packet(choose_packet(input));
        }
    }
    settle();
    return 0;
}
