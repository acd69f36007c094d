#include "engines/embedded/embedded_midi_engine.hpp"

#include "engines/embedded/ump_stream_replies.hpp"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t poly_pressure = 0xA0;
constexpr std::uint8_t channel_pressure = 0xD0;
constexpr std::uint8_t message_type_stream = 0xF;

bool is_played(const midi::universal_packet& packet)
{
    const auto type = packet.message_type();
    if (type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) {
        return false;
    }
    const std::uint8_t kind = packet.status() & 0xF0;
    return kind == note_off || kind == note_on || kind == poly_pressure || kind == channel_pressure;
}

// Timing clock, start, continue, stop and song position: what an outside clock sends.
bool is_clock_message(const midi::universal_packet& packet)
{
    if (packet.message_type() != midi::message_type_system) {
        return false;
    }
    const std::uint8_t status = packet.status();
    return status == 0xF8 || status == 0xFA || status == 0xFB || status == 0xFC || status == 0xF2;
}

}  // namespace

embedded_midi_engine::embedded_midi_engine(boost::asio::io_context& midi_context,
                                           boost::asio::io_context& event_context,
                                           const std::shared_ptr<vq::midi_support::abstract_midi_sender>& output,
                                           std::shared_ptr<abstract_midi_function_data_provider> data_provider)
    : output_(output),
      dataProvider_(std::move(data_provider)),
      mainFunction_(output_, dataProvider_),
      dawFunction_(output_, dataProvider_),
      trackingSender_(std::make_shared<midi_note_on_state_tracking_sender>(output_)),
      fluxplayEngine_(midi_context, trackingSender_),
      controller_(std::make_shared<embedded_midi_engine_controller>()),
      mediator_(midi_context, event_context, fluxplayEngine_, *controller_)
{
    trackingSender_->set_observer(mediator_.active_note_observer());
    controller_->set_thread_mediator(&mediator_);
}

void embedded_midi_engine::handle_universal_packet(const midi::universal_packet& packet)
{
    if (packet.message_type() == message_type_stream) {
        try {
            handle_ump_stream_message(packet, *output_, *dataProvider_);
        } catch (const std::exception& e) {
            spdlog::error("embedded_midi_engine: cannot answer the stream message {:08X}: {}", packet.words[0],
                          e.what());
        }
        return;
    }
    try {
        play_packet(packet);
    } catch (const std::exception& e) {
        spdlog::error("embedded_midi_engine: the packet {:08X} was not played: {}", packet.words[0], e.what());
    }
}

void embedded_midi_engine::play_packet(const midi::universal_packet& packet)
{
    mediator_.apply_pending_settings();
    if (is_clock_message(packet)) {
        // Only for the outside clock's parser, while it is followed; never forwarded.
        if (fluxplayEngine_.uses_external_midi_clock()) {
            fluxplayEngine_.handle_input(packet);
        }
        return;
    }
    if (!is_played(packet)) {
        return;
    }
    fluxplayEngine_.handle_input(packet);
    if (!fluxplayEngine_.is_active()) {
        // Only tracked, for the key glow: while no engine plays, the
        // coprocessor sends the keybed's notes out itself.
        trackingSender_->track(packet);
    }
}

void embedded_midi_engine::handle_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    const bool universal =
        message.manufacturer == midi::universal_non_real_time || message.manufacturer == midi::universal_real_time;
    if (universal && message.data.size() >= 2) {
        try {
            if (group == main_midi_function::function_group) {
                mainFunction_.handle_universal_sysex(message);
            } else if (group == daw_midi_function::function_group) {
                dawFunction_.handle_universal_sysex(message);
            }
        } catch (const std::exception& e) {
            spdlog::error("embedded_midi_engine: cannot answer the universal message on group {}: {}", group,
                          e.what());
        }
    }
    try {
        mediator_.apply_pending_settings();
        fluxplayEngine_.handle_sysex(group, message);
    } catch (const std::exception& e) {
        spdlog::error("embedded_midi_engine: the message on group {} was not played: {}", group, e.what());
    }
}

}  // namespace vq::odr::renderer
