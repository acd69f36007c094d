/*
 * Gathers change requests into one run of performModelUpdates() per timer tick. timerId_ decides
 * the path: -1 lets a request through to the queued start, while a running timer absorbs further
 * requests, since their changes already sit in the pending record. The tick and flush() both end
 * in applyWaitingBatch(), so a batch applied early takes its timer with it.
 */
#include "display/observers/rate_limited_observer.hpp"

#include <QMetaObject>
#include <QTimerEvent>
#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace vq::odr::renderer {

AbstractRateLimitedDeviceDisplayObserver::AbstractRateLimitedDeviceDisplayObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : controller_(std::move(controller))
{
    // Queued also on the GUI thread: the timer always starts from the event
    // loop, never inside a model callback.
    connect(this, &AbstractRateLimitedDeviceDisplayObserver::eventTimerStarted, this,
            &AbstractRateLimitedDeviceDisplayObserver::startBatchTimer, Qt::QueuedConnection);
}

AbstractRateLimitedDeviceDisplayObserver::~AbstractRateLimitedDeviceDisplayObserver()
{
    controller_.reset();
}

void AbstractRateLimitedDeviceDisplayObserver::requestBatch()
{
    if (timerId_.load() == -1) {
        emit eventTimerStarted();
    }
}

void AbstractRateLimitedDeviceDisplayObserver::withDeviceModel(
    const std::function<void(DeviceDisplayModel&)>& apply)
{
    controller_->withDeviceModel(apply);
}

void AbstractRateLimitedDeviceDisplayObserver::startBatchTimer()
{
    // Several requests can be queued before the first start runs, so the id is checked again here;
    // a second startTimer() would overwrite the first id and leave that timer running.
    if (timerId_.load() == -1) {
        timerId_.store(startTimer(batch_interval, Qt::CoarseTimer));
    }
}

void AbstractRateLimitedDeviceDisplayObserver::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_.load() || event->timerId() == -1) {
        return;
    }
    applyWaitingBatch();
}

void AbstractRateLimitedDeviceDisplayObserver::applyWaitingBatch()
{
    const int id = timerId_.load();
    if (id == -1) {
        return;
    }
    killTimer(id);
    // Cleared before the record is taken: a change merged up to here is still picked up by
    // performModelUpdates(), and a later one starts a new timer. Cleared afterwards, a change
    // merged in between could wait without a timer.
    timerId_.store(-1);
    applyBatch();
}

void AbstractRateLimitedDeviceDisplayObserver::applyBatch()
{
    // A failing view model must not stop the next batches.
    try {
        performModelUpdates();
    } catch (const std::exception& error) {
        spdlog::error("AbstractRateLimitedDeviceDisplayObserver::performModelUpdates: {}", error.what());
    } catch (...) {
        spdlog::error("AbstractRateLimitedDeviceDisplayObserver::performModelUpdates: unknown exception");
    }
}

void flush(AbstractRateLimitedDeviceDisplayObserver& observer)
{
    QMetaObject::invokeMethod(
        &observer, [target = &observer] { target->applyWaitingBatch(); }, Qt::AutoConnection);
}

}  // namespace vq::odr::renderer
