#include "base/asio/worker_thread.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>

#include <exception>
#include <latch>

namespace vq::asio {

worker_thread::worker_thread() : context_(1) {}

worker_thread::worker_thread(unsafe_io_t) : context_(BOOST_ASIO_CONCURRENCY_HINT_UNSAFE_IO) {}

worker_thread::~worker_thread() {
    stop(true);
    if (thread_.joinable())
        std::terminate();
}

void worker_thread::start_thread(bool wait_until_running) {
    if (thread_.joinable())
        std::terminate();
    thread_ = std::thread([this] { run(); });
    if (!wait_until_running)
        return;
    std::latch running(1);
    boost::asio::dispatch(context_, [&running] { running.count_down(); });
    running.wait();
}

void worker_thread::stop(bool join) {
    if (!context_.stopped())
        context_.stop();
    if (join && thread_.joinable())
        thread_.join();
}

void worker_thread::run() {
    // An exception from the hook or a job leaves this function and ends the
    // program (std::terminate); the guard is released on the way.
    on_thread_start();
    auto work = boost::asio::make_work_guard(context_);
    context_.run();
}

}  // namespace vq::asio
