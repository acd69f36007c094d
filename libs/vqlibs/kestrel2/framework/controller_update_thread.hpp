#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace VQ::Kestrel2 {

class Controller;

// A counting semaphore in one 32-bit word: tokens in bits 22 to 31, waiting
// threads in bits 0 to 21. A post adds a token only while the waiters are at
// least as many as the tokens, so tokens never exceed waiters + 1.
class UpdateSemaphore {
public:
    void wait();
    void post();

private:
    static constexpr std::uint32_t kToken = 0x400000;
    static constexpr std::uint32_t kWaiterMask = kToken - 1;
    std::atomic<std::uint32_t> word_ = 0;
};

// The refresh thread of a proxied controller: it sleeps until posted, then
// runs the pending delay, the LED flush and the display refresh. Subclasses
// supply the hooks and stop the thread in their destructor.
class ControllerUpdateThread {
public:
    ControllerUpdateThread() = default;
    virtual ~ControllerUpdateThread();
    ControllerUpdateThread(ControllerUpdateThread const&) = delete;
    ControllerUpdateThread& operator=(ControllerUpdateThread const&) = delete;

    // Starts or stops (and joins) the thread; repeated calls do nothing. Not
    // to be called from the update thread itself.
    virtual void setRunning(bool run);
    virtual void setController(Controller* controller) { controller_ = controller; }

    // Requests for the next pass; several posts of one request fold into one.
    void requestLEDRefresh() { pendingLEDs_.store(1); }
    void requestDisplayRefresh(std::uint32_t request) { pendingDisplays_.store(request); }
    void requestDelay(std::uint32_t milliseconds) { pendingDelayMs_.store(milliseconds); }
    void post() { semaphore_.post(); }
    bool isRunning() const { return running_.load(); }

protected:
    virtual void onThreadStarted() = 0;
    virtual void onUpdateCycle() {}
    virtual void refreshDisplays(std::uint32_t request) = 0;

    Controller* controller() const { return controller_; }

private:
    void run();

    Controller* controller_ = nullptr;
    std::thread thread_;
    UpdateSemaphore semaphore_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::uint32_t> pendingLEDs_ = 0;
    std::atomic<std::uint32_t> pendingDisplays_ = 0;
    std::atomic<std::uint32_t> pendingDelayMs_ = 0;
    std::atomic<bool> running_ = false;
};

}  // namespace VQ::Kestrel2
