#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>

struct libusb_context;

namespace VQ::Kestrel2::LibUSB {

// The process's one libusb context and the thread that services it, "Kestrel
// libUSB IO". libusb callbacks (transfers, hot-plug) run there, and other code
// hands work to it with postEvent. The thread waits in one poll over libusb's
// descriptors and a private wake-up pipe, following libusb's protocol for an
// application that drives event handling itself.
class Instance {
public:
    // The instance, created (and its thread started) on the first call.
    // Throws std::runtime_error when the wake-up pipe or the libusb context
    // cannot be created; a later call tries again.
    static Instance& instance();

    ~Instance();
    Instance(Instance const&) = delete;
    Instance& operator=(Instance const&) = delete;

    libusb_context* context() const { return context_; }

    // Queues `fn` (not empty, must not throw) to run on the event thread in a
    // later dispatch pass, also when called from the event thread.
    void postEvent(std::function<void()> fn);

    // Waits until every queued function has run and none is running. False
    // when the deadline passed first. Must not be called on the event thread.
    bool waitUntilQueueDrained(std::uint64_t timeoutMicroseconds);

private:
    enum Flags : unsigned {
        kServiceLibUSB = 1,
        kDispatch = 2,
        kStop = 4,
        kPollfdsRebuilt = 8,
    };

    Instance();
    void run();
    void eventLoop();
    unsigned waitForEvents();
    void rebuildPollfds();
    void dispatchQueuedEvents();
    bool wake();
    static void pollfdAdded(int fd, short events, void* user);
    static void pollfdRemoved(int fd, void* user);

    libusb_context* context_ = nullptr;
    std::thread thread_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::mutex mutex_;
    // Written without the mutex; the wake-up byte that follows each store
    // makes the event thread look at them.
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> pollfdsChanged_{true};
    std::vector<pollfd> pollfds_;  // only the event thread touches it
    std::deque<std::function<void()>> queue_;
    bool dispatching_ = false;  // a dequeued function is running
    std::condition_variable queueDrained_;
};

}  // namespace VQ::Kestrel2::LibUSB
