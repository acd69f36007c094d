/*
 * Runs the body on a jthread and signals its end through a future, which allows a join with a time
 * limit.
 */
#include "logic/update_worker.hpp"

namespace VQ {

UpdateWorker::UpdateWorker(Body body)
    : thread_([this, body = std::move(body)](std::stop_token stop) {
          body(stop);
          // Set only after the body returns, so the join in waitFor is short.
          ended_.set_value();
      })
{
}

UpdateWorker::~UpdateWorker()
{
    requestStop();
    join();
}

bool UpdateWorker::waitFor(UpdateClock& clock, std::chrono::milliseconds timeout)
{
    if (!clock.waitFor(endedFuture_, timeout))
        return false;
    join();
    return true;
}

void UpdateWorker::requestStop()
{
    thread_.request_stop();
}

void UpdateWorker::join()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace VQ
