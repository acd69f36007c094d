// Feeds arbitrary bytes, cut into reads of up to 496 bytes, through the
// reading half of the MIDI channel to the coprocessor: Universal MIDI Packets
// cut from the stream, SysEx7 packets assembled per group (64 KiB at most).
// What comes out goes where the application sends it: packets and messages to
// the MIDI clock parser, messages through the MIDI-CI property-exchange checks,
// and both through their log texts. Every sanitizer report, and any exception
// that escapes, is a finding.

#include "base/midi/midi_ci.hpp"
#include "base/midi/midi_clock_parser.hpp"
#include "base/midi/midi_format.hpp"
#include "board/io/testing/quiet_io_mediator.hpp"
#include "board/midi/intercore_midi_source.hpp"

#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

using vq::midi_support::midi_clock_parser;

class clock_observer final : public midi_clock_parser::observer {
public:
    void on_start() override {}
    void on_stop() override {}
    void on_continue() override {}
    void on_clock() override {}
    void on_tempo(float tempo) override { last_tempo = tempo; }
    void on_bar_number(const vq::midi_support::bar_number&) override {}
    void on_time_signature(const vq::midi_support::time_signature&, bool) override {}
    void on_song_position(std::uint16_t) override {}

    float last_tempo = 0;
};

class midi_input final : public vq::odr::renderer::testing::quiet_io_mediator {
public:
    explicit midi_input(bool hold_until_clock) : clock_(std::make_shared<clock_observer>())
    {
        clock_.set_hold_until_clock(hold_until_clock);
    }

    void handleIntercoreUniversalPacket(const midi::universal_packet& packet) override
    {
        clock_.handle_packet(packet);
        spdlog::trace("packet {}", packet);
    }
    void handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        if (group > 1) {
            __builtin_trap();  // only groups 0 and 1 are assembled
        }
        clock_.handle_sysex(message);
        if (vq::midi_support::is_valid_property_exchange_message(message)) {
            std::string_view header = vq::midi_support::property_exchange_header(message);
            (void)vq::midi_support::match_resource_request(header);
        }
        spdlog::trace("sysex {}", message);
    }


private:
    midi_clock_parser clock_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    vq::odr::renderer::intercore_midi_source source(std::make_shared<midi_input>(input.ConsumeBool()));
    while (input.remaining_bytes() > 0) {
        const auto read_size = input.ConsumeIntegralInRange<std::size_t>(0, 496);
        const std::vector<std::uint8_t> read = input.ConsumeBytes<std::uint8_t>(read_size);
        source.receive(read);
    }
    return 0;
}
