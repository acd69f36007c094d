#include "engines/embedded/fluxplay_midi_engine.hpp"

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

fluxplay_midi_engine::fluxplay_midi_engine(std::shared_ptr<midi_note_on_state_tracking_sender> output)
    : output_(std::move(output)),
      toArpeggiator_(make_scale_to_arpeggiator_midi_sender()),
      toOutput_(make_scale_to_output_tracking_midi_sender()),
      scaleOutput_(std::make_shared<vq::midi_support::delegating_midi_sender>(toOutput_)),
      scaleEngines_(scaleOutput_)
{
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
}

}  // namespace vq::odr::renderer
