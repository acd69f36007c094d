#pragma once

#include "base/asio/eventfd_event.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// The base of an object that another thread wakes through an eventfd: one
// 8-byte read stays pending on the owner's loop, and every completed read
// runs `Derived::handle_wake_up` there and starts the next read.
//
// Everything a pending read uses lives in a shared state that the read
// holds, so a completion after the object is gone touches nothing of it. A
// read that fails ends the waiting, logged once at error level; a cancelled
// one ends it quietly.
//
// The derived class calls stop_waiting first in its destructor, so that no
// handler runs on a half-destroyed object; it waits for a handler that is
// running on the loop's thread to return, and must not be called from inside
// that handler.
namespace vq::asio {

template <class Derived>
class event_with_continuous_waiter {
public:
    event_with_continuous_waiter(const event_with_continuous_waiter&) = delete;
    event_with_continuous_waiter& operator=(const event_with_continuous_waiter&) = delete;

protected:
    // `name` (a literal) begins the log line of a failed wait. The first read
    // starts on the loop.
    event_with_continuous_waiter(boost::asio::io_context& context, const char* name)
        : state_(std::make_shared<shared_state>(context, name))
    {
        boost::asio::post(context, [state = state_, self = this] { wait(state, self); });
    }

    ~event_with_continuous_waiter() { stop_waiting(); }

    // Wakes the loop; throws std::system_error when the eventfd cannot be written. Any thread.
    void notify() { state_->wake_up.notify(); }

    // Ends the waiting for good. Any thread but the loop's inside a handler.
    void stop_waiting() noexcept
    {
        int expected = running;
        while (!state_->phase.compare_exchange_weak(expected, stopped, std::memory_order_acq_rel)) {
            if (expected == stopped) {
                return;
            }
            expected = running;
            std::this_thread::yield();
        }
        boost::system::error_code ignored;
        state_->wake_up.try_notify(ignored);
        state_->wake_up.descriptor().close(ignored);
    }

private:
    enum phase : int { running, handling, stopped };

    struct shared_state {
        shared_state(boost::asio::io_context& context, const char* name) : wake_up(context), name(name) {}
        vq::asio::eventfd_event wake_up;
        std::uint64_t count = 0;
        std::atomic<int> phase{running};
        const char* const name;
    };

    // Runs `step` unless the waiting has stopped; the destructor waits for it.
    template <class Step>
    static void while_running(shared_state& state, Step&& step)
    {
        int expected = running;
        if (!state.phase.compare_exchange_strong(expected, handling, std::memory_order_acq_rel)) {
            return;
        }
        struct back_to_running {
            shared_state& state;
            ~back_to_running() { state.phase.store(running, std::memory_order_release); }
        } guard{state};
        step();
    }

    static void wait(const std::shared_ptr<shared_state>& state, event_with_continuous_waiter* self)
    {
        while_running(*state, [&] { read(state, self); });
    }

    static void read(const std::shared_ptr<shared_state>& state, event_with_continuous_waiter* self)
    {
        state->wake_up.descriptor().async_read_some(
            boost::asio::buffer(&state->count, sizeof state->count),
            [state, self](const boost::system::error_code& error, std::size_t) {
                if (!error) {
                    while_running(*state, [&] {
                        static_cast<Derived*>(self)->handle_wake_up();
                        read(state, self);
                    });
                } else if (error != boost::asio::error::operation_aborted &&
                           state->phase.load(std::memory_order_acquire) == running) {
                    spdlog::error("{}: waiting for wake-ups ended: {}", state->name, error.message());
                }
            });
    }

    const std::shared_ptr<shared_state> state_;
};

}  // namespace vq::asio
