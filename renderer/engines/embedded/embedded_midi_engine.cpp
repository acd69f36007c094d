#include "engines/embedded/embedded_midi_engine.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t poly_pressure = 0xA0;
constexpr std::uint8_t channel_pressure = 0xD0;

bool is_played(const midi::universal_packet& packet)
{
    const auto type = packet.message_type();
    if (type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) {
        return false;
    }
    const std::uint8_t kind = packet.status() & 0xF0;
    return kind == note_off || kind == note_on || kind == poly_pressure || kind == channel_pressure;
}

}  // namespace

embedded_midi_engine::embedded_midi_engine(boost::asio::io_context& midi_context,
                                           boost::asio::io_context& event_context,
                                           const std::shared_ptr<vq::midi_support::abstract_midi_sender>& output,
                                           std::shared_ptr<abstract_midi_function_data_provider> data_provider)
    : output_(output),
      dataProvider_(std::move(data_provider)),
      trackingSender_(std::make_shared<midi_note_on_state_tracking_sender>(output_)),
      fluxplayEngine_(trackingSender_),
      controller_(std::make_shared<embedded_midi_engine_controller>()),
      mediator_(midi_context, event_context, fluxplayEngine_, *controller_)
{
    trackingSender_->set_observer(mediator_.active_note_observer());
    controller_->set_thread_mediator(&mediator_);
}

void embedded_midi_engine::handle_midi_input(const midi::universal_packet& packet)
{
    if (!is_played(packet)) {
        return;
    }
    fluxplayEngine_.handle_input(packet);
    if (!fluxplayEngine_.is_active()) {
        // Tracked and sent: the key glow shows what is played on the direct path.
        trackingSender_->send_universal_packet(packet);
    }
}

void embedded_midi_engine::handle_sysex(std::uint8_t, const midi::sysex7&)
{
    // Nothing takes system-exclusive messages until the MIDI-CI functions and
    // the outside clock join.
}

}  // namespace vq::odr::renderer
