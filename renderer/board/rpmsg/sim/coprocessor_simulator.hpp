#pragma once

#include "base/midi/universal_packet.hpp"
#include "base/midi/universal_packet_stream.hpp"
#include "board/control/control_frames.hpp"
#include "board/rpmsg/sim/scripted_coprocessor_peer.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// A stand-in for the coprocessor firmware on the simulated rpmsg bus that
// follows the control protocol:
//
// - control frames from the renderer are joined by their length field (a
//   frame longer than one rpmsg message arrives in pieces);
// - a self-test request (command 1, the stage) is answered with a self-test
//   reply (command 2: the stage, the coprocessor's time in milliseconds and
//   the nanoseconds within that millisecond);
// - the input-report request (command 5) is answered with the current input
//   reports 0x01, 0x02 and 0x03 on the HID channel;
// - HID output reports and the MIDI stream are recorded.
//
// The first message of each endpoint is the renderer's kickoff message: it is
// recorded but not read as protocol. Tests script the answers and send as
// the coprocessor; the raw rpmsg messages stay available through `raw`.
namespace vq::stm32mp1::sim {

class coprocessor_simulator final : public coprocessor_peer {
public:
    using bytes = std::vector<std::byte>;
    using report = std::vector<std::uint8_t>;

    static constexpr const char* control_channel = "rpmsg-vq-ctrl";
    static constexpr const char* hid_channel = "rpmsg-vq-hid";
    static constexpr const char* midi_channel = "rpmsg-vq-midi";

    static constexpr std::uint32_t self_test_request = 1;
    static constexpr std::uint32_t self_test_reply_command = 2;
    static constexpr std::uint32_t input_report_request = 5;

    struct self_test_reply {
        std::uint32_t stage = 0;
        std::uint32_t milliseconds = 0;
        std::uint32_t nanoseconds = 0;
    };
    // How a self-test request for `stage` is answered, with the coprocessor's
    // own reply for it; an empty result sends nothing.
    using self_test_answer = std::function<std::optional<self_test_reply>(const self_test_reply& own_reply)>;

    coprocessor_simulator();

    // The bus to send on when a test sends as the coprocessor (the bus the
    // simulator was given to).
    void connect(coprocessor_link& link) { link_ = &link; }

    // Scripting; any thread.
    void set_self_test_answer(self_test_answer answer);
    // The answer to the input-report request, one report each (id first).
    // At first: reports 0x01, 0x02 and 0x03 of 7, 28 and 13 zero bytes.
    void set_input_reports(std::vector<report> reports);

    // Sending as the coprocessor; false when not connected, the renderer has
    // no endpoint on the channel or the message does not fit. Any thread.
    bool send_control_frame(std::uint32_t command, std::span<const std::byte> payload);
    bool send_hid_report(std::span<const std::uint8_t> report_bytes);
    bool send_midi(std::span<const std::byte> stream_bytes);

    // What the renderer sent, oldest first. Any thread.
    std::vector<bytes> control_frames() const;
    std::vector<report> hid_output_reports() const;
    std::vector<midi::universal_packet> midi_packets() const;
    // When each of midi_packets arrived.
    std::vector<std::chrono::steady_clock::time_point> midi_packet_times() const;
    // Self-test requests answered so far.
    std::size_t self_test_requests() const;
    // Wait until at least `count` were received; false on timeout.
    bool wait_for_control_frames(std::size_t count, std::chrono::milliseconds timeout) const;
    bool wait_for_hid_output_reports(std::size_t count, std::chrono::milliseconds timeout) const;
    bool wait_for_midi_packets(std::size_t count, std::chrono::milliseconds timeout) const;

    // Every rpmsg message, endpoint creation and destruction as it happened.
    const scripted_coprocessor_peer& raw() const { return raw_; }

    void endpoint_created(coprocessor_link& link, std::string_view channel) override;
    void message_received(coprocessor_link& link, std::string_view channel,
                          std::span<const std::byte> message) override;
    void endpoint_destroyed(coprocessor_link& link, std::string_view channel) override;

private:
    void handle_control_frame(coprocessor_link& link, std::span<const std::byte> frame);
    void answer_self_test(coprocessor_link& link, std::span<const std::byte> frame);
    self_test_reply own_reply(std::uint32_t stage) const;
    template <class T>
    bool wait_for(const std::vector<T>& list, std::size_t count, std::chrono::milliseconds timeout) const;

    scripted_coprocessor_peer raw_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::atomic<coprocessor_link*> link_{nullptr};

    // Protocol state: the bus's delivery thread only.
    std::set<std::string, std::less<>> opened_;  // channels whose kickoff message has arrived
    vq::odr::renderer::control_frame_joiner control_joiner_;
    vq::midi_support::universal_packet_stream_assembler midi_assembler_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    self_test_answer self_test_answer_;
    std::vector<report> input_reports_;
    std::vector<bytes> control_frames_;
    std::vector<report> hid_output_reports_;
    std::vector<midi::universal_packet> midi_packets_;
    std::vector<std::chrono::steady_clock::time_point> midi_packet_times_;
    std::size_t self_test_requests_ = 0;
};

}  // namespace vq::stm32mp1::sim
