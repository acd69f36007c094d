#include "display/queue/event_compressing_queue.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <spdlog/spdlog.h>

#include <exception>
#include <optional>
#include <utility>

namespace vq {
namespace {

// One event type for every queue, registered once before main.
const QEvent::Type posted_closure_event_type = static_cast<QEvent::Type>(QEvent::registerEventType());

// Tells the queue that there is work; the jobs stay in the queue.
class PostedClosureEvent final : public QEvent {
public:
    PostedClosureEvent() : QEvent(posted_closure_event_type) {}
};

}  // namespace

QEventCompressingQueue::QEventCompressingQueue(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), interval_(interval)
{
}

QEventCompressingQueue::~QEventCompressingQueue() = default;

void QEventCompressingQueue::post(job work)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(work));
    }
    if (pending_.exchange(true)) {
        return;
    }
    QCoreApplication::postEvent(this, new PostedClosureEvent, Qt::HighEventPriority);
}

bool QEventCompressingQueue::event(QEvent* event)
{
    if (event->type() == posted_closure_event_type) {
        if (interval_.count() == 0) {
            flush();
        } else if (timerId_ == -1) {
            timerId_ = startTimer(interval_, Qt::CoarseTimer);
        }
        return true;
    }
    if (event->type() == QEvent::Timer && timerId_ != -1 &&
        static_cast<QTimerEvent*>(event)->timerId() == timerId_) {
        killTimer(timerId_);
        timerId_ = -1;
        flush();
    }
    return QObject::event(event);
}

void QEventCompressingQueue::flush()
{
    // Cleared before the first look at the queue: a job pushed after the last
    // look always sends a new event.
    pending_.store(false);
    for (;;) {
        std::optional<job> next;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                return;
            }
            next.emplace(std::move(jobs_.front()));
            jobs_.pop_front();
        }
        // A failing job must not stall the jobs behind it.
        try {
            (*next)();
        } catch (const std::exception& error) {
            spdlog::error("QEventCompressingQueue::flush: job failed: {}", error.what());
        } catch (...) {
            spdlog::error("QEventCompressingQueue::flush: job failed with an unknown exception");
        }
    }
}

}  // namespace vq
