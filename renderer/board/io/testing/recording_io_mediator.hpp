/*
 * Collects the traffic through a mediator in seven lists, one for each kind of input and output,
 * so that a test can compare them afterwards. Each recording override hands its argument to add(),
 * which appends under the shared mutex and then wakes the waiting threads. The accessors return
 * copies made under the same mutex, and the wait functions block on the one condition variable
 * until their list is long enough. Jobs run without the mutex held, so they may call the mediator
 * again.
 */
#pragma once

#include "board/io/abstract_io_mediator.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A mediator for tests of the parts that talk to the coprocessor: it records
// all input and all output, from any thread, and runs the with...Sender jobs
// and the Event-thread jobs at once on the calling thread.
namespace vq::odr::renderer::testing {

class recording_io_mediator final : public AbstractIOMediator {
public:
    using bytes = std::vector<std::byte>;
    using report = std::vector<std::uint8_t>;

    // The group is kept with its message, so that comparing two entries also notices a message
    // sent to the wrong group.
    struct sysex7_input {
        std::uint8_t group = 0;
        midi::sysex7 message;
        bool operator==(const sysex7_input&) const = default;
    };

    // The accessors return copies, so a test can go through one while other threads go on
    // recording.
    std::vector<midi::universal_packet> packets() const { return snapshot(packets_); }
    std::vector<sysex7_input> sysex7_messages() const { return snapshot(sysex7_); }
    std::vector<bytes> control_frames() const { return snapshot(control_frames_); }
    std::vector<bytes> sent_commands() const { return snapshot(sent_commands_); }
    std::vector<report> sent_reports() const { return snapshot(sent_reports_); }
    std::vector<midi::universal_packet> sent_packets() const { return snapshot(sent_packets_); }
    std::vector<sysex7_input> sent_sysex7_messages() const { return snapshot(sent_sysex7_); }

    // Wait until at least `count` entries were recorded; false on timeout.
    bool wait_for_packets(std::size_t count) { return wait_for(packets_, count); }
    // `count` is the total since construction, because no list is ever cleared. To wait for one
    // more message after three, ask for 4; asking for 3 returns at once.
    bool wait_for_sysex7_messages(std::size_t count) { return wait_for(sysex7_, count); }
    bool wait_for_control_frames(std::size_t count) { return wait_for(control_frames_, count); }

    void handleIntercoreUniversalPacket(const midi::universal_packet& packet) override { add(packets_, packet); }
    void handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        add(sysex7_, sysex7_input{group, std::move(message)});
    }
    void handleSelfTestReply(const std::byte* data, std::size_t size) override
    {
        // The bytes are copied, so the entry does not depend on the caller's buffer. A size of 0
        // still adds an entry, an empty one.
        add(control_frames_, bytes(data, data + size));
    }

    void sendIntercoreCommand(std::span<const std::byte> frame) override
    {
        add(sent_commands_, bytes(frame.begin(), frame.end()));
    }
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) override
    {
        // The writer goes through sendIntercoreCommand, so frames written by a job and frames sent
        // directly share one list, in the order they were sent.
        job([this](std::span<const std::byte> frame) { sendIntercoreCommand(frame); });
    }
    void sendHIDReport(std::span<const std::uint8_t> report_bytes) override
    {
        add(sent_reports_, report(report_bytes.begin(), report_bytes.end()));
    }
    void withHIDReportSender(std::function<void(const hid_report_writer&)> job) override
    {
        job([this](std::span<const std::uint8_t> report_bytes) { sendHIDReport(report_bytes); });
    }
    void dispatchOnEventThread(std::function<void()> job) override { job(); }

    void send_universal_packet(const midi::universal_packet& packet) override { add(sent_packets_, packet); }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        // Each packet is an entry of its own and takes the lock anew: a span of three adds three
        // entries, and packets from another thread may land between them.
        for (const auto& packet : packets) {
            add(sent_packets_, packet);
        }
    }
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override
    {
        // Both overloads fill the same list; only this one moves the message out of the caller's
        // object.
        add(sent_sysex7_, sysex7_input{group, std::move(message)});
    }
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override
    {
        add(sent_sysex7_, sysex7_input{group, message});
    }

private:
    static constexpr std::chrono::seconds wait_timeout{5};

    template <class T>
    bool wait_for(const std::vector<T>& list, std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // The condition is checked under the lock before the first sleep, so entries recorded
        // earlier count, and a spurious wake-up does not end the wait.
        return changed_.wait_for(lock, wait_timeout, [&] { return list.size() >= count; });
    }
    template <class T>
    void add(std::vector<T>& list, T value)
    {
        {
            std::lock_guard lock(mutex_);
            list.push_back(std::move(value));
        }
        // All waiters are woken because they share one condition variable: a single wake-up could
        // go to a thread whose list has not grown. The lock is released first, so a woken thread
        // need not wait for it.
        changed_.notify_all();
    }
    template <class T>
    std::vector<T> snapshot(const std::vector<T>& list) const
    {
        std::lock_guard lock(mutex_);
        return list;
    }

    // Mutable, so that the const accessors can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<midi::universal_packet> packets_;
    std::vector<sysex7_input> sysex7_;
    std::vector<bytes> control_frames_;
    std::vector<bytes> sent_commands_;
    std::vector<report> sent_reports_;
    std::vector<midi::universal_packet> sent_packets_;
    std::vector<sysex7_input> sent_sysex7_;
};

}  // namespace vq::odr::renderer::testing
