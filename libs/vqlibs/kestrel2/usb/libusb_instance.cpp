/*
 * Drives libusb and a queue of functions from one event thread. postEvent, the pollfd notifiers
 * and the destructor change shared state first and then write a byte to a pipe; that byte ends the
 * thread's poll, and waitForEvents turns the state into flags for eventLoop. The loop services
 * libusb under libusb's event lock and runs queued functions after releasing it.
 */
#include "kestrel2/usb/libusb_instance.hpp"

#include "vqcore/thread_name.hpp"
#include "kestrel2/logging.hpp"

#include <libusb.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace VQ::Kestrel2::LibUSB {

namespace {
constexpr int kPollTimeoutMs = 60000;
constexpr int kEventThreadPriority = 5;
}  // namespace

Instance& Instance::instance()
{
    static Instance instance;
    return instance;
}

Instance::Instance()
{
    int fds[2];
    // Non-blocking: a full pipe already guarantees a wake-up, so posting never
    // blocks while holding the mutex the event thread needs to drain it.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("pipe construction failed: ") + std::strerror(errno));
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];

    if (const int rc = libusb_init(&context_); rc != LIBUSB_SUCCESS) {
        close(wakeRead_);
        close(wakeWrite_);
        throw std::runtime_error(std::string("libusb_init failed: ") + libusb_error_name(rc));
    }
    thread_ = std::thread([this] { run(); });
}

Instance::~Instance()
{
    stopRequested_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    // The thread is joined first because it uses the context. The pipe closes later, since the
    // notifiers stay registered and write to it.
    libusb_exit(context_);
    queue_.clear();  // functions still queued are destroyed without being called
    close(wakeRead_);
    close(wakeWrite_);
}

void Instance::postEvent(std::function<void()> fn)
{
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
    if (!wake())
        std::fputs("Instance::postEvent failed\n", stderr);
}

// Must not be called from a queued function: dispatching_ stays true until that function returns,
// so the wait would run to its deadline and give false.
bool Instance::waitUntilQueueDrained(std::uint64_t timeoutMicroseconds)
{
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeoutMicroseconds);
    return queueDrained_.wait_until(lock, deadline, [this] { return queue_.empty() && !dispatching_; });
}

bool Instance::wake()
{
    const char byte = 0;
    const ssize_t written = write(wakeWrite_, &byte, 1);
    // EAGAIN means the pipe is full, so its unread bytes wake the thread anyway.
    return written == 1 || (written < 0 && errno == EAGAIN);
}

void Instance::run()
{
    libusb_set_pollfd_notifiers(context_, &Instance::pollfdAdded, &Instance::pollfdRemoved, this);
    try {
        vq::thread::set_name("Kestrel libUSB IO");
    } catch (std::exception const&) {
        // An unnamed thread works just as well.
    }
    sched_param parameters{};
    parameters.sched_priority = kEventThreadPriority;
    if (const int rc = pthread_setschedparam(pthread_self(), SCHED_RR, &parameters); rc != 0)
        KESTREL2_TRACE(Logging::error, "%s: Could not set priority of Kestrel libUSB IO thread: %s\n", "USBDevice",
                       std::strerror(rc));
    eventLoop();
}

void Instance::eventLoop()
{
    {
        std::lock_guard lock(mutex_);
        // Cleared before the rebuild, so a change reported meanwhile sets it again and leads to
        // another rebuild.
        pollfdsChanged_ = false;
        rebuildPollfds();
    }
    timeval zero{0, 0};
    for (;;) {
        if (libusb_try_lock_events(context_) != 0) {
            // Another thread handles events (a synchronous transfer): wait
            // until it is done, then take over again.
            libusb_lock_event_waiters(context_);
            // Checked under the waiters lock, so the other thread cannot finish unnoticed between
            // the check and the wait.
            while (libusb_event_handler_active(context_))
                libusb_wait_for_event(context_, nullptr);
            libusb_unlock_event_waiters(context_);
            continue;
        }
        const unsigned flags = waitForEvents();
        if (flags & kServiceLibUSB)
            libusb_handle_events_locked(context_, &zero);
        libusb_unlock_events(context_);
        if (flags & kStop)
            return;
        // Runs without the event lock, so a queued function can make synchronous transfers, which
        // handle events themselves. After kStop the queue is left to the destructor.
        if (flags & kDispatch)
            dispatchQueuedEvents();
    }
}

unsigned Instance::waitForEvents()
{
    if (poll(pollfds_.data(), pollfds_.size(), kPollTimeoutMs) < 0)
        return 0;
    // Entry 0 is the wake pipe. A poll timeout also returns here, so libusb is serviced even when
    // no descriptor is ready.
    if (!(pollfds_[0].revents & POLLIN))
        return kServiceLibUSB;

    std::lock_guard lock(mutex_);
    char drained[128];
    // Read before the state is checked, so a byte written later stays in the pipe and causes
    // another pass. Of 200 pending bytes, 128 are taken now and the other 72 end the next poll at
    // once.
    [[maybe_unused]] const ssize_t ignored = read(wakeRead_, drained, sizeof drained);
    unsigned flags = kServiceLibUSB;
    if (pollfdsChanged_.exchange(false)) {
        rebuildPollfds();
        flags |= kPollfdsRebuilt;
    }
    if (!queue_.empty())
        flags |= kDispatch;
    if (stopRequested_)
        flags |= kStop;
    return flags;
}

void Instance::rebuildPollfds()
{
    std::vector<pollfd> rebuilt{{wakeRead_, POLLIN, 0}};
    if (libusb_pollfd const** fds = libusb_get_pollfds(context_)) {
        for (libusb_pollfd const** entry = fds; *entry; ++entry)
            rebuilt.push_back({(*entry)->fd, (*entry)->events, 0});
        libusb_free_pollfds(fds);
    }
    pollfds_ = std::move(rebuilt);
}

void Instance::dispatchQueuedEvents()
{
    std::unique_lock lock(mutex_);
    bool called = false;
    while (!queue_.empty()) {
        std::function<void()> fn = std::move(queue_.front());
        queue_.pop_front();
        dispatching_ = true;
        lock.unlock();
        fn();
        // Destroys the captures outside the mutex and before dispatching_ is cleared, so a drained
        // queue also means that they are released.
        fn = nullptr;
        lock.lock();
        dispatching_ = false;
        called = true;
    }
    if (called)
        queueDrained_.notify_all();
}

void Instance::pollfdAdded(int /*fd*/, short /*events*/, void* user)
{
    auto* self = static_cast<Instance*>(user);
    self->pollfdsChanged_ = true;
    if (!self->wake())
        KESTREL2_TRACE(Logging::error, "%s: libusb_pollfd_added_cb failed\n\n", "USBDevice");
}

void Instance::pollfdRemoved(int /*fd*/, void* user)
{
    auto* self = static_cast<Instance*>(user);
    self->pollfdsChanged_ = true;
    if (!self->wake())
        KESTREL2_TRACE(Logging::error, "%s: libusb_pollfd_removed_cb failed\n\n", "USBDevice");
}

}  // namespace VQ::Kestrel2::LibUSB
