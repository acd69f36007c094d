/*
 * Plays the coprocessor's half of the control protocol: endpoint events and messages from the bus
 * go first to the recorder `raw_` and are then read by channel. Control messages pass through the
 * joiner to handle_control_frame, which records the frame and replies over the link that came with
 * the call. The send_ methods use the link stored by connect instead, so a test can send without
 * having received anything. Recorded lists and scripted answers are shared with test threads under
 * mutex_, which is released before a reply goes out.
 */
#include "board/rpmsg/sim/coprocessor_simulator.hpp"

#include <algorithm>
#include <array>

namespace vq::stm32mp1::sim {
namespace {

// Shifting by 8 * i puts the lowest byte first on a host of either byte order: 0x12345678 is
// stored as 78 56 34 12.
void put_u32le(std::byte* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::byte>(value >> (8 * i));
    }
}

// Starts from the highest byte and shifts down to the lowest, so 02 01 00 00 gives 258. There is
// no bounds check: the caller must make sure that offset + 4 bytes exist.
std::uint32_t u32le(std::span<const std::byte> bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Lays out the total length at offset 0, the command at offset 4 and the payload after the header.
// The length counts the header too, since the receiving side cuts frames by that field.
std::vector<std::byte> make_frame(std::uint32_t command, std::span<const std::byte> payload)
{
    std::vector<std::byte> frame(vq::odr::renderer::control_frame_header_size + payload.size());
    put_u32le(frame.data(), static_cast<std::uint32_t>(frame.size()));
    put_u32le(frame.data() + 4, command);
    std::copy(payload.begin(), payload.end(), frame.begin() + vq::odr::renderer::control_frame_header_size);
    return frame;
}

// The id takes a byte of its own in front of the payload, so a payload size of 6 makes a report of
// 7 bytes.
std::vector<std::uint8_t> zero_report(std::uint8_t id, std::size_t payload_size)
{
    std::vector<std::uint8_t> report(payload_size + 1, 0);
    report[0] = id;
    return report;
}

}  // namespace

coprocessor_simulator::coprocessor_simulator()
    : input_reports_{zero_report(0x01, 6), zero_report(0x02, 27), zero_report(0x03, 12)}
{
}

void coprocessor_simulator::set_self_test_answer(self_test_answer answer)
{
    std::lock_guard lock(mutex_);
    self_test_answer_ = std::move(answer);
}

void coprocessor_simulator::set_input_reports(std::vector<report> reports)
{
    std::lock_guard lock(mutex_);
    input_reports_ = std::move(reports);
}

bool coprocessor_simulator::send_control_frame(std::uint32_t command, std::span<const std::byte> payload)
{
    // Loaded once, so the null check and the send use the same pointer even if connect runs in
    // between.
    coprocessor_link* link = link_.load();
    return link != nullptr && link->send(control_channel, make_frame(command, payload));
}

bool coprocessor_simulator::send_hid_report(std::span<const std::uint8_t> report_bytes)
{
    coprocessor_link* link = link_.load();
    return link != nullptr && link->send(hid_channel, std::as_bytes(report_bytes));
}

bool coprocessor_simulator::send_midi(std::span<const std::byte> stream_bytes)
{
    coprocessor_link* link = link_.load();
    return link != nullptr && link->send(midi_channel, stream_bytes);
}

std::vector<coprocessor_simulator::bytes> coprocessor_simulator::control_frames() const
{
    std::lock_guard lock(mutex_);
    return control_frames_;
}

std::vector<coprocessor_simulator::report> coprocessor_simulator::hid_output_reports() const
{
    std::lock_guard lock(mutex_);
    return hid_output_reports_;
}

std::vector<midi::universal_packet> coprocessor_simulator::midi_packets() const
{
    std::lock_guard lock(mutex_);
    return midi_packets_;
}

std::vector<std::chrono::steady_clock::time_point> coprocessor_simulator::midi_packet_times() const
{
    std::lock_guard lock(mutex_);
    return midi_packet_times_;
}

std::size_t coprocessor_simulator::self_test_requests() const
{
    std::lock_guard lock(mutex_);
    return self_test_requests_;
}

// `list` must be one of the members guarded by mutex_, passed by reference: the predicate reads
// its size anew, with the lock held, on each wakeup. A count that is already reached returns true
// without waiting.
template <class T>
bool coprocessor_simulator::wait_for(const std::vector<T>& list, std::size_t count,
                                     std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return list.size() >= count; });
}

bool coprocessor_simulator::wait_for_control_frames(std::size_t count, std::chrono::milliseconds timeout) const
{
    return wait_for(control_frames_, count, timeout);
}

bool coprocessor_simulator::wait_for_hid_output_reports(std::size_t count, std::chrono::milliseconds timeout) const
{
    return wait_for(hid_output_reports_, count, timeout);
}

bool coprocessor_simulator::wait_for_midi_packets(std::size_t count, std::chrono::milliseconds timeout) const
{
    return wait_for(midi_packets_, count, timeout);
}

void coprocessor_simulator::endpoint_created(coprocessor_link& link, std::string_view channel)
{
    // The set is searched by string_view without building a string, and the entry is then erased
    // through its iterator.
    if (const auto found = opened_.find(channel); found != opened_.end()) {
        opened_.erase(found);  // a new endpoint sends a new kickoff message
    }
    raw_.endpoint_created(link, channel);
}

void coprocessor_simulator::message_received(coprocessor_link& link, std::string_view channel,
                                             std::span<const std::byte> message)
{
    // Recording comes before the kickoff check, so the kickoff message shows up in `raw` although
    // the protocol code below skips it.
    raw_.message_received(link, channel, message);
    // insert reports true just for the first message since the endpoint was created, which makes
    // that message the kickoff.
    if (opened_.insert(std::string(channel)).second) {
        return;  // the kickoff message
    }
    // No lock is held in this branch, because handle_control_frame takes mutex_ itself.
    if (channel == control_channel) {
        control_joiner_.add_message(message,
                                    [&](std::span<const std::byte> frame) { handle_control_frame(link, frame); });
    } else if (channel == hid_channel) {
        std::lock_guard lock(mutex_);
        const auto as_bytes = std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
        hid_output_reports_.emplace_back(as_bytes.begin(), as_bytes.end());
    } else if (channel == midi_channel) {
        std::lock_guard lock(mutex_);
        // Taken once per message, so packets completed by the same message share one arrival time.
        // Both lists grow in the same callback, which keeps entry n of one matched to entry n of
        // the other.
        const auto arrived = std::chrono::steady_clock::now();
        midi_assembler_.feed(std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()),
                             [this, arrived](const midi::universal_packet& packet) {
                                 midi_packets_.push_back(packet);
                                 midi_packet_times_.push_back(arrived);
                             });
    }
    // Reached with the lock released, after a control frame has also been answered.
    changed_.notify_all();
}

void coprocessor_simulator::endpoint_destroyed(coprocessor_link& link, std::string_view channel)
{
    raw_.endpoint_destroyed(link, channel);
}

void coprocessor_simulator::handle_control_frame(coprocessor_link& link, std::span<const std::byte> frame)
{
    const std::uint32_t command = vq::odr::renderer::control_frame_command(frame);
    // Filled from input_reports_ under the lock and sent after it is released, so
    // set_input_reports may replace the list while the old reports go out.
    std::vector<report> reports;
    {
        std::lock_guard lock(mutex_);
        control_frames_.emplace_back(frame.begin(), frame.end());
        if (command == input_report_request) {
            reports = input_reports_;
        }
    }
    if (command == self_test_request) {
        answer_self_test(link, frame);
    }
    for (const auto& input_report : reports) {
        link.send(hid_channel, std::as_bytes(std::span(input_report)));
    }
}

void coprocessor_simulator::answer_self_test(coprocessor_link& link, std::span<const std::byte> frame)
{
    // The stage is the four bytes at offset 8, so a frame needs at least 12. A shorter one stays
    // in control_frames_ but is neither counted nor answered.
    if (frame.size() < 12) {
        return;
    }
    const self_test_reply own = own_reply(u32le(frame, 8));
    self_test_answer answer;
    {
        std::lock_guard lock(mutex_);
        ++self_test_requests_;
        // Copied so that the scripted function runs without mutex_; it may then call back into the
        // simulator, for example control_frames(), without deadlock.
        answer = self_test_answer_;
    }
    // With no script set, the simulator's own reply is sent. A script that returns nothing
    // suppresses the reply, though the request has been counted.
    const std::optional<self_test_reply> reply = answer ? answer(own) : own;
    if (!reply) {
        return;
    }
    std::array<std::byte, 12> payload{};
    put_u32le(payload.data(), reply->stage);
    put_u32le(payload.data() + 4, reply->milliseconds);
    put_u32le(payload.data() + 8, reply->nanoseconds);
    link.send(control_channel, make_frame(self_test_reply_command, payload));
}

// Splits the time since construction into whole milliseconds and the rest: 1,234,567,890 ns
// becomes 1234 ms and 567,890 ns. The millisecond count is cut to 32 bits and so wraps after about
// 49.7 days.
coprocessor_simulator::self_test_reply coprocessor_simulator::own_reply(std::uint32_t stage) const
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started_).count();
    return {stage, static_cast<std::uint32_t>(elapsed / 1'000'000), static_cast<std::uint32_t>(elapsed % 1'000'000)};
}

}  // namespace vq::stm32mp1::sim
