#pragma once

#include "app/core/abstract_device_display_controller.hpp"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// The base of the display observers whose models change fastest. A derived
// observer merges every model callback into a pending record under its own
// mutex and calls requestBatch() before it unlocks; the first request of a
// batch asks the GUI thread, through a queued signal, to start a 10 ms coarse
// timer. When the timer fires, performModelUpdates() moves the record out and
// applies it to the view models in one withDeviceModel call. The object lives
// on the GUI thread, which must run an event loop.
namespace vq::odr::renderer {

class AbstractRateLimitedDeviceDisplayObserver : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds batch_interval{10};

    explicit AbstractRateLimitedDeviceDisplayObserver(std::shared_ptr<AbstractDeviceDisplayController> controller);
    ~AbstractRateLimitedDeviceDisplayObserver() override;

    AbstractRateLimitedDeviceDisplayObserver(const AbstractRateLimitedDeviceDisplayObserver&) = delete;
    AbstractRateLimitedDeviceDisplayObserver& operator=(const AbstractRateLimitedDeviceDisplayObserver&) = delete;

    // Something waits for the next batch. Any thread.
    virtual bool hasPendingChanges() const = 0;

    // Applies a waiting batch at once instead of at the end of its interval;
    // does nothing when no batch waits. Runs at once on the GUI thread and is
    // queued behind the waiting start requests from any other thread.
    friend void flush(AbstractRateLimitedDeviceDisplayObserver& observer);

signals:
    // Emitted on the model's thread: asks the GUI thread to start the timer.
    void eventTimerStarted();

protected:
    // GUI thread: moves the pending record out under the mutex, unlocks, and
    // applies what was present through withDeviceModel().
    virtual void performModelUpdates() = 0;

    // Call under the derived observer's mutex after merging a change.
    void requestBatch();
    // flush() for derived observers whose other base names a flush() too.
    void flushBatch() { flush(*this); }
    // Runs `apply` at once with the display model. GUI thread.
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& apply);

    void timerEvent(QTimerEvent* event) override;

private:
    void startBatchTimer();
    void applyWaitingBatch();
    void applyBatch();

    // -1 while no batch timer runs; written on the GUI thread only.
    std::atomic<int> timerId_{-1};
    std::shared_ptr<AbstractDeviceDisplayController> controller_;
};

}  // namespace vq::odr::renderer
