#pragma once

#include "app/core/abstract_application_io_mediator.hpp"
#include "device/data_tracking/abstract_dispatcher.hpp"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <utility>

// Runs the usage-data store's file work on the main (GUI) thread, through
// the I/O mediator's main-thread queue.
namespace vq::odr::renderer {

class main_thread_dispatcher final : public abstract_dispatcher {
public:
    explicit main_thread_dispatcher(std::shared_ptr<AbstractApplicationIOMediator> io) : io_(std::move(io)) {}

    void post(std::function<void()> job) override { io_->dispatchOnMainThread(std::move(job)); }
    bool runs_jobs_here() const override
    {
        const QCoreApplication* application = QCoreApplication::instance();
        return application != nullptr && QThread::currentThread() == application->thread();
    }

private:
    std::shared_ptr<AbstractApplicationIOMediator> io_;
};

}  // namespace vq::odr::renderer
