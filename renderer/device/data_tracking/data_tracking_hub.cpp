#include "device/data_tracking/data_tracking_hub.hpp"

#include "app/core/tables/usage_data_names.hpp"
#include "base/system/system.hpp"
#include "device/data_tracking/property_value_text.hpp"

#include <spdlog/spdlog.h>

#include <random>
#include <utility>

namespace vq::odr::renderer {

class data_tracking_hub::data_tracker final : public abstract_data_tracker {
public:
    explicit data_tracker(std::shared_ptr<data_tracking_hub> hub) : hub_(std::move(hub)) {}

    using abstract_data_tracker::record_event;
    void record_event(protocol::data_tracking_event& event) override { hub_->record_event(event); }

private:
    std::shared_ptr<data_tracking_hub> hub_;
};

data_tracking_hub::system_sources data_tracking_hub::system()
{
    return {
        .now = [] { return vq::system::coarse_monotonic_now(); },
        .random =
            [] {
                std::random_device device("default");
                return static_cast<std::uint32_t>(device());
            },
        .machine_id = system_machine_id,
    };
}

data_tracking_hub::data_tracking_hub(std::filesystem::path folder, std::shared_ptr<abstract_dispatcher> dispatcher,
                                     job_poster post, system_sources sources)
    : post_(std::move(post)),
      now_(std::move(sources.now)),
      startTime_(now_()),
      store_(std::move(folder), std::move(dispatcher)),
      sessionId_(session_id_text(draw_session_id(sources.random))),
      machineId_(machine_id_text(sources.machine_id))
{
}

std::shared_ptr<abstract_data_tracker> data_tracking_hub::make_data_tracker()
{
    return std::make_shared<data_tracker>(shared_from_this());
}

void data_tracking_hub::record_event(protocol::data_tracking_event& event)
{
    if (!active_) {
        return;
    }
    if (spdlog::should_log(spdlog::level::trace)) {
        spdlog::trace("data_tracking_hub::record_event: {} {}", event.name, property_value_text(event.value));
    }
    constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
    event.extra_values.try_emplace(usage_data::time_since_start_key,
                                   protocol::property_value{(now_() - startTime_) / nanoseconds_per_second});
    event.extra_values.try_emplace("Device session id", protocol::property_value{sessionId_});
    event.extra_values.try_emplace("Device obra machine id", protocol::property_value{machineId_});
    if (sender_) {
        event.extra_values.try_emplace("Was cached on device", protocol::property_value{std::int64_t{0}});
        if (handingOver_) {
            held_.push_back(std::move(event));
        } else {
            sender_->send_event(event);
        }
    } else {
        event.extra_values.try_emplace("Was cached on device", protocol::property_value{std::int64_t{1}});
        store_.enqueue_event(std::move(event));
    }
}

void data_tracking_hub::record_named(const char* name)
{
    protocol::data_tracking_event event{name, {}, {}};
    record_event(event);
}

void data_tracking_hub::set_active(bool active)
{
    if (active == active_) {
        return;
    }
    if (active) {
        if (sender_) {
            active_ = true;
            sender_->set_active(true);
        } else {
            store_.open_output_stream();
            active_ = true;
        }
        return;
    }
    store_.delete_tmp_files();
    if (handingOver_) {
        finish_hand_over();
    }
    if (!sender_) {
        store_.open_output_stream();
    }
    // The agent must learn of the opt-out, so the event keeps its stamps.
    record_named(usage_data::opt_out_event.c_str());
    store_.close_output_stream();
    active_ = false;
    if (sender_) {
        sender_->set_active(false);
    }
}

void data_tracking_hub::set_event_sender(std::shared_ptr<abstract_data_tracking_event_sender> sender)
{
    auto held = std::exchange(held_, {});
    handingOver_ = false;
    sender_ = std::move(sender);
    const std::uint64_t connection = ++connection_;
    if (sender_) {
        record_named("Device connected");
        sender_->set_active(active_);
        // What was held for an earlier link follows the stored events.
        held_ = std::move(held);
        handingOver_ = true;
        store_.close_output_stream();
        hand_over_next_file(connection);
        return;
    }
    if (active_) {
        store_.open_output_stream();
        for (auto& event : held) {
            event.extra_values.insert_or_assign("Was cached on device", protocol::property_value{std::int64_t{1}});
            store_.enqueue_event(std::move(event));
        }
    }
}

void data_tracking_hub::hand_over_next_file(std::uint64_t connection)
{
    post_([hub = weak_from_this(), connection] {
        const auto self = hub.lock();
        if (!self || connection != self->connection_ || !self->handingOver_) {
            return;
        }
        const bool more = self->store_.hand_over_oldest_file(
            [&](const std::vector<protocol::data_tracking_event>& events) {
                return self->sender_->send_events(events.data(), events.size());
            });
        if (more) {
            self->hand_over_next_file(connection);
        } else {
            self->finish_hand_over();
        }
    });
}

void data_tracking_hub::finish_hand_over()
{
    handingOver_ = false;
    for (const auto& event : std::exchange(held_, {})) {
        sender_->send_event(event);
    }
}

}  // namespace vq::odr::renderer
