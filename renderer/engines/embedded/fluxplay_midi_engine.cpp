#include "engines/embedded/fluxplay_midi_engine.hpp"

#include "engines/embedded/midi_clock_observer.hpp"

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

bool is_channel_pressure(const midi::universal_packet& packet)
{
    const auto type = packet.message_type();
    return (type == midi::message_type_midi1_channel_voice || type == midi::message_type_midi2_channel_voice) &&
           (packet.status() & 0xF0) == 0xD0;
}

}  // namespace

fluxplay_midi_engine::fluxplay_midi_engine(boost::asio::io_context& midi_context,
                                           std::shared_ptr<midi_note_on_state_tracking_sender> output)
    : output_(std::move(output)),
      clock_(std::make_shared<midi_clock>(midi_context, output_)),
      clockParser_(std::make_shared<midi_clock_observer>(clock_)),
      clockSender_(std::make_shared<midi_clock_sender>(clock_)),
      toArpeggiator_(make_scale_to_arpeggiator_midi_sender()),
      toOutput_(make_scale_to_output_tracking_midi_sender()),
      scaleOutput_(std::make_shared<vq::midi_support::delegating_midi_sender>(toOutput_)),
      scaleEngines_(scaleOutput_),
      arpeggiator_(clock_),
      clockRunRequest_(clock_->make_transport_controller())
{
    // The parser passes song positions on only while it holds start,
    // continue and the notation messages until the next timing clock.
    clockParser_.set_hold_until_clock(true);
}

fluxplay_midi_engine::~fluxplay_midi_engine()
{
    clock_->remove_observer(clockSender_);
}

std::shared_ptr<vq::midi_support::abstract_midi_sender> fluxplay_midi_engine::make_scale_to_arpeggiator_midi_sender()
{
    // The scale engines' notes while the arpeggiator plays them.
    class scale_to_arpeggiator_midi_sender final : public vq::midi_support::abstract_midi_sender {
    public:
        explicit scale_to_arpeggiator_midi_sender(fluxplay_midi_engine* engine) : engine_(engine) {}
        void send_universal_packet(const midi::universal_packet& packet) override
        {
            engine_->arpeggiator_.process(packet);
        }
        void send_universal_packets(std::span<const midi::universal_packet> packets) override
        {
            engine_->arpeggiator_.process_packets(packets);
        }
        void send_sysex7(std::uint8_t, midi::sysex7&&) override { refuse(); }
        void send_sysex7(std::uint8_t, const midi::sysex7&) override { refuse(); }

    private:
        [[noreturn]] static void refuse()
        {
            throw std::logic_error("scale_to_arpeggiator_midi_sender: the scale engines send no sysex");
        }
        fluxplay_midi_engine* engine_;
    };
    return std::make_shared<scale_to_arpeggiator_midi_sender>(this);
}

std::shared_ptr<vq::midi_support::abstract_midi_sender>
fluxplay_midi_engine::make_scale_to_output_tracking_midi_sender()
{
    // The scale engines' notes straight out; the arpeggiator's input sees them too.
    class scale_to_output_tracking_midi_sender final : public vq::midi_support::abstract_midi_sender {
    public:
        scale_to_output_tracking_midi_sender(fluxplay_midi_engine* engine,
                                             std::shared_ptr<midi_note_on_state_tracking_sender> output)
            : engine_(engine), output_(std::move(output))
        {
        }
        void send_universal_packet(const midi::universal_packet& packet) override
        {
            output_->send_universal_packet(packet);
            engine_->arpeggiator_.process(packet);
        }
        void send_universal_packets(std::span<const midi::universal_packet> packets) override
        {
            output_->send_universal_packets(packets);
            engine_->arpeggiator_.process_packets(packets);
        }
        void send_sysex7(std::uint8_t group, midi::sysex7&& message) override
        {
            output_->send_sysex7(group, std::as_const(message));
        }
        void send_sysex7(std::uint8_t group, const midi::sysex7& message) override
        {
            output_->send_sysex7(group, message);
        }

    private:
        fluxplay_midi_engine* engine_;
        std::shared_ptr<midi_note_on_state_tracking_sender> output_;
    };
    return std::make_shared<scale_to_output_tracking_midi_sender>(this, output_);
}

void fluxplay_midi_engine::handle_input(const midi::universal_packet& packet)
{
    if (useExternalMidiClock_) {
        clockParser_.handle_packet(packet);
    }
    if (packet.group() != inputNoteGroup_) {
        return;
    }
    const bool scales_on = scaleEngines_.is_active();
    if (scales_on && is_channel_pressure(packet)) {
        scaleOutput_->send_universal_packet(packet);
        return;
    }
    scaleEngines_.handle_packet(packet);
    if (!scales_on) {
        arpeggiator_.process(packet);
    }
}

void fluxplay_midi_engine::handle_sysex(std::uint8_t, const midi::sysex7& message)
{
    if (useExternalMidiClock_) {
        clockParser_.handle_sysex(message);
    }
}

void fluxplay_midi_engine::update_routing()
{
    scaleOutput_->set_target(arpeggiator_.is_enabled() ? std::shared_ptr(toArpeggiator_) : std::shared_ptr(toOutput_));
}

void fluxplay_midi_engine::apply_scale_settings(const scale_engine_settings& settings)
{
    scaleEngines_.apply_settings(settings);
}

void fluxplay_midi_engine::apply_arpeggiator_settings(const arpeggiator_settings& settings)
{
    const bool was_enabled = arpeggiator_.is_enabled();
    arpeggiator_.update_settings(settings);
    if (arpeggiator_.is_enabled() != was_enabled) {
        update_routing();
    }
}

void fluxplay_midi_engine::release_keys_of_input_group()
{
    const auto release = [this](std::uint8_t channel, std::uint8_t key) -> midi::universal_packet {
        return midi::midi1_channel_voice(inputNoteGroup_, static_cast<std::uint8_t>(0x80U | channel), key, 0x40U);
    };
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        for (std::uint8_t key = 0; key < 128; ++key) {
            if (scaleEngines_.holds_key(channel, key)) {
                handle_input(release(channel, key));
            }
        }
    }
    // What the arpeggiator still holds came to it past the scale engines.
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        for (std::uint8_t key = 0; key < 128; ++key) {
            if (arpeggiator_.held_notes()[channel].is_held(key)) {
                arpeggiator_.process(release(channel, key));
            }
        }
    }
}

void fluxplay_midi_engine::apply_midi_configuration(const models::midi_configuration_data& configuration)
{
    if (configuration.input_note_group != inputNoteGroup_) {
        release_keys_of_input_group();
    }
    inputNoteGroup_ = configuration.input_note_group;
    scaleEngines_.set_output_group(configuration.destination_group);
    arpeggiator_.set_output_group(configuration.destination_group);
    useExternalMidiClock_ = configuration.use_external_midi_clock;
    if (!useExternalMidiClock_) {
        clock_->set_tempo(configuration.tempo);
    }
    clockSender_->set_send_clock(configuration.send_midi_clock);
    clockSender_->set_group(configuration.destination_group);
    const bool send = configuration.experimental_features_enabled && configuration.send_midi_clock &&
                      !configuration.use_external_midi_clock;
    if (send) {
        clock_->add_observer(clockSender_);
        // Started once: a start of a running request would drop the ticks since the last advance.
        if (!std::exchange(sendingClock_, true)) {
            clockRunRequest_->start();
        }
    } else {
        clock_->remove_observer(clockSender_);
        clockRunRequest_->stop();
        sendingClock_ = false;
    }
}

}  // namespace vq::odr::renderer
