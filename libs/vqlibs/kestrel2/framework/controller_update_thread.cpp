/*
 * Runs the refresh thread and the semaphore that wakes it. Callers store a request first and then
 * post; run() wakes, serves the delay, flushes the LEDs, refreshes the displays and calls the
 * cycle hook. The pending values are atomics that run() takes by exchanging them with 0, so
 * repeated requests merge.
 */
#include "kestrel2/framework/controller_update_thread.hpp"

#include "vqcore/thread_name.hpp"
#include "kestrel2/controller/leds.hpp"
#include "kestrel2/framework/controller.hpp"

#include <cerrno>
#include <ctime>

namespace VQ::Kestrel2 {

namespace {

void sleepMilliseconds(std::uint32_t ms)
{
    timespec remaining{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // nanosleep writes the unslept time back, so a signal does not shorten or restart the delay.
    // 1500 ms becomes 1 s and 500000000 ns.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

}  // namespace

void UpdateSemaphore::wait()
{
    std::uint32_t value = word_.fetch_add(1) + 1;
    for (;;) {
        if (value >= kToken) {
            // Takes one token and leaves the waiter count in a single step: 0x400001 becomes 0. A
            // failed exchange reloads value for the next try.
            if (word_.compare_exchange_weak(value, value - kToken - 1))
                return;
            continue;
        }
        // Blocks only while the word still equals value, so a post that lands just before this
        // call is not missed.
        word_.wait(value);
        value = word_.load();
    }
}

void UpdateSemaphore::post()
{
    std::uint32_t value = word_.load();
    for (;;) {
        const std::uint32_t waiters = value & kWaiterMask;
        // With no waiters the first post stores one token and the second stops here, so a burst of
        // posts leaves a single wake-up.
        if (waiters < value / kToken)
            break;  // as many tokens as waiters (+ 1) already
        if (word_.compare_exchange_weak(value, value + kToken))
            break;
    }
    if ((word_.load() & kWaiterMask) != 0)
        word_.notify_one();
}

ControllerUpdateThread::~ControllerUpdateThread()
{
    // Subclasses stop the thread in their own destructor; this only keeps a
    // forgotten thread from terminating the program.
    setRunning(false);
}

void ControllerUpdateThread::setRunning(bool run)
{
    if (run) {
        if (running_.exchange(true))
            return;
        pendingLEDs_ = 1;
        pendingDisplays_ = 1;
        pendingDelayMs_ = 0;
        stop_ = false;
        thread_ = std::thread([this] { this->run(); });
        return;
    }
    if (!running_.exchange(false))
        return;
    // Must be set before the post, or the woken thread could miss it and go back to waiting while
    // join() blocks.
    stop_ = true;
    semaphore_.post();
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
}

void ControllerUpdateThread::run()
{
    vq::thread::set_name("ControllerUpdater");
    onThreadStarted();
    for (;;) {
        semaphore_.wait();
        if (stop_)
            return;
        // Loops because a new delay may be requested during the sleep; it is then served before
        // any refresh.
        for (std::uint32_t delay = pendingDelayMs_.exchange(0); delay != 0; delay = pendingDelayMs_.exchange(0))
            sleepMilliseconds(delay);
        if (pendingLEDs_.exchange(0) != 0 && controller_) {
            if (auto* leds = controller_->getLEDs())
                leds->flush(true);
        }
        if (const std::uint32_t request = pendingDisplays_.exchange(0); request != 0)
            refreshDisplays(request);
        onUpdateCycle();
        if (stop_)
            return;
    }
}

}  // namespace VQ::Kestrel2
