#pragma once

#include <functional>

// Runs jobs on another thread, one at a time, in posting order.
namespace vq::odr::renderer {

class abstract_dispatcher {
public:
    virtual ~abstract_dispatcher() = default;

    // Queues the job and returns at once.
    virtual void post(std::function<void()> job) = 0;
    // True on the thread that runs the jobs: waiting there for a posted job
    // would wait for itself.
    virtual bool runs_jobs_here() const = 0;
};

}  // namespace vq::odr::renderer
