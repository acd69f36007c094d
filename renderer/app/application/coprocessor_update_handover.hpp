#pragma once

#include "board/factory/factory_data.hpp"

#include <QObject>

#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace vq::odr::renderer {

// Carries the end of the coprocessor updates from a detached waiting thread
// to the application on the GUI thread. The waiter may outlive the event loop
// and the application: once the application has detached, the waiter starts
// nothing and queues nothing.
class coprocessor_update_handover : public std::enable_shared_from_this<coprocessor_update_handover> {
public:
    // Runs on the receiver's thread with the factory block's future and
    // whether the update failed.
    using finish_function = std::function<void(std::future<vq::stm32mp1::factory_data>, bool updateFailed)>;

    coprocessor_update_handover(QObject& receiver, finish_function finish);

    // Starts a detached thread that waits for the update to end (logging a
    // failure at critical level), then starts the coprocessor and the
    // factory-data read and queues `finish` to the receiver's thread.
    void waitDetached(std::future<void> update);

    // After this returns the waiter no longer reaches the receiver: a finish
    // already queued stays queued, nothing more is started or queued.
    void detach();

private:
    void handOver(bool updateFailed);

    std::mutex mutex_;
    QObject* receiver_;
    finish_function finish_;
};

}  // namespace vq::odr::renderer
