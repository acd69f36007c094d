#pragma once

#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/data_tracking/abstract_data_tracking_event_sender.hpp"
#include "device/data_tracking/abstract_dispatcher.hpp"
#include "device/data_tracking/device_identity.hpp"
#include "device/data_tracking/event_persister.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Collects the renderer's usage events while the user lets it: each event is
// stamped (time since start, session id, machine id, whether it was cached)
// and goes to the agent's event sender, or to the file store while no agent
// is connected. The stored events go to the next agent that connects.
// Switching tracking off throws the stored events away and records "Opt out",
// which still reaches the agent. Event thread only; owned by shared pointers.
namespace vq::odr::renderer {

class data_tracking_hub final : public std::enable_shared_from_this<data_tracking_hub> {
public:
    // Where the hub's stamps come from.
    struct system_sources {
        // Nanoseconds of a monotonic clock.
        std::function<std::int64_t()> now;
        // One 32-bit draw of a non-deterministic random source.
        std::function<std::uint32_t()> random;
        machine_id_source machine_id;
    };
    // The coarse monotonic clock, the standard random device and systemd.
    static system_sources system();

    // Queues a job for the hub's own thread (the Event thread).
    using job_poster = std::function<void(std::function<void()>)>;

    // Inactive and without a sender; touches no file. `dispatcher` does the
    // store's file work; the stored files go to an agent one file a job
    // through `post`.
    data_tracking_hub(std::filesystem::path folder, std::shared_ptr<abstract_dispatcher> dispatcher, job_poster post,
                      system_sources sources = system());

    // A tracker that keeps the hub alive. Throws std::bad_weak_ptr when no
    // shared pointer owns the hub.
    std::shared_ptr<abstract_data_tracker> make_data_tracker();

    // Dropped while inactive (the record stays as it was); otherwise stamped
    // and sent, or stored (the record is left moved from).
    void record_event(protocol::data_tracking_event& event);
    // Follows the user setting; the same value again does nothing.
    void set_active(bool active);
    // The agent connected (a sender) or went away (none). A new sender gets
    // "Device connected", the active flag and then the stored events, one
    // file a job; events recorded meanwhile follow the stored ones.
    void set_event_sender(std::shared_ptr<abstract_data_tracking_event_sender> sender);

    bool active() const { return active_; }
    const std::string& session_id() const { return sessionId_; }
    const std::string& machine_id() const { return machineId_; }

private:
    class data_tracker;

    void record_named(const char* name);
    void hand_over_next_file(std::uint64_t connection);
    // The stored events are all with the sender: the held ones follow.
    void finish_hand_over();

    std::shared_ptr<abstract_data_tracking_event_sender> sender_;
    bool active_ = false;
    job_poster post_;
    // Counts the senders given, so that a job of an earlier one stops.
    std::uint64_t connection_ = 0;
    bool handingOver_ = false;
    // Stamped events recorded while the stored ones are handed over.
    std::vector<protocol::data_tracking_event> held_;
    std::function<std::int64_t()> now_;
    std::int64_t startTime_;
    detail::event_persister store_;
    std::string sessionId_;
    std::string machineId_;
};

}  // namespace vq::odr::renderer
