#pragma once

#include "device/data_tracking/abstract_dispatcher.hpp"

#include <deque>
#include <functional>
#include <utility>

namespace vq::odr::renderer::testing {

// Runs posted jobs at once (inline), when the test says (queued) or never.
class test_dispatcher final : public abstract_dispatcher {
public:
    enum class mode { inline_jobs, queued, never };

    explicit test_dispatcher(mode how = mode::inline_jobs) : mode_(how) {}

    void post(std::function<void()> job) override
    {
        if (mode_ == mode::inline_jobs) {
            job();
        } else if (mode_ == mode::queued) {
            queued_.push_back(std::move(job));
        }
    }
    bool runs_jobs_here() const override { return here_; }

    // Runs the queued jobs in order, also those they post.
    void run_queued()
    {
        while (!queued_.empty()) {
            auto job = std::move(queued_.front());
            queued_.pop_front();
            job();
        }
    }
    void set_mode(mode how) { mode_ = how; }
    // Makes the caller the jobs' own thread.
    void set_runs_jobs_here(bool here) { here_ = here; }
    std::size_t queued() const { return queued_.size(); }

private:
    mode mode_;
    bool here_ = false;
    std::deque<std::function<void()>> queued_;
};

}  // namespace vq::odr::renderer::testing
