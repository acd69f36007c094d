#include "engines/embedded/fluxplay_midi_engine.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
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

// The tempo range the clock takes, as for the host's tempo.
constexpr float lowest_tempo = 1.0F;
constexpr float highest_tempo = 999.0F;

}  // namespace

fluxplay_midi_engine::fluxplay_midi_engine(boost::asio::io_context& midi_context,
                                           std::shared_ptr<midi_note_on_state_tracking_sender> output)
    : output_(std::move(output)),
      clock_(std::make_shared<midi_clock>(midi_context, output_)),
      clockParser_(make_clock_observer()),
      clockSender_(std::make_shared<midi_clock_sender>(clock_)),
      toArpeggiator_(make_scale_to_arpeggiator_midi_sender()),
      toOutput_(make_scale_to_output_tracking_midi_sender()),
      scaleOutput_(std::make_shared<vq::midi_support::delegating_midi_sender>(toOutput_)),
      scaleEngines_(scaleOutput_),
      arpeggiator_(clock_),
      clockRunRequest_(clock_->make_transport_controller())
{
}

fluxplay_midi_engine::~fluxplay_midi_engine()
{
    clock_->remove_observer(clockSender_);
}

std::shared_ptr<vq::midi_support::midi_clock_parser::observer> fluxplay_midi_engine::make_clock_observer()
{
    // Drives the clock from an outside clock through its own run request.
    class midi_clock_observer final : public vq::midi_support::midi_clock_parser::observer {
    public:
        explicit midi_clock_observer(std::shared_ptr<midi_clock> clock)
            : clock_(clock.get()), owner_(std::move(clock)), runRequest_(owner_->make_transport_controller())
        {
        }
        void on_start() override { runRequest_->start(); }
        void on_stop() override { runRequest_->stop(); }
        void on_continue() override { runRequest_->resume(); }
        void on_clock() override {}
        void on_tempo(float tempo) override
        {
            // An estimate of 0 or less, or not finite, would break the tick conversions.
            if (!std::isfinite(tempo) || tempo <= 0.0F) {
                return;
            }
            clock_->set_tempo(std::clamp(tempo, lowest_tempo, highest_tempo));
        }
        void on_bar_number(const vq::midi_support::bar_number&) override {}
        void on_time_signature(const vq::midi_support::time_signature& signature, bool immediate) override
        {
            if (!immediate) {
                spdlog::error("deferred time signature changes should only take effect after the next bar marker ");
            }
            // The message gives the note value as a power of two.
            if (signature.numerator == 0 || signature.denominator > 7) {
                spdlog::warn("midi_clock_observer: time signature {}/2^{} refused, the clock keeps its own",
                             signature.numerator, signature.denominator);
                return;
            }
            const auto note_value = static_cast<std::uint8_t>(1U << signature.denominator);
            clock_->set_time_signature(midi_timing::make_time_signature(signature.numerator, note_value));
        }
        void on_song_position(std::uint16_t position) override
        {
            clock_->set_song_position(static_cast<std::int16_t>(position & 0x3FFF));
        }

    private:
        midi_clock* clock_;
        std::shared_ptr<midi_clock> owner_;
        std::shared_ptr<midi_clock_transport_controller> runRequest_;
    };
    return std::make_shared<midi_clock_observer>(clock_);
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

void fluxplay_midi_engine::apply_midi_configuration(const models::midi_configuration_data& configuration)
{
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
