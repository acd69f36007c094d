#pragma once

#include "base/util/nonnull_function.hpp"

#include <QObject>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

// The work queue into the GUI thread. Any thread may post a job; the jobs run
// on the thread the queue lives in, in the order they were posted. A burst of
// posts costs one high-priority Qt event and, with an interval, one coarse
// timer: the first post sends the event, the event starts the timer, and when
// the timer fires every queued job runs in one flush.
namespace vq {

class QEventCompressingQueue : public QObject {
public:
    using job = nonnull_function<void()>;

    // An interval of 0 flushes as soon as the event is handled, without a timer.
    explicit QEventCompressingQueue(std::chrono::milliseconds interval, QObject* parent = nullptr);
    // Destroys the jobs still queued without running them. The queue's thread.
    ~QEventCompressingQueue() override;

    QEventCompressingQueue(const QEventCompressingQueue&) = delete;
    QEventCompressingQueue& operator=(const QEventCompressingQueue&) = delete;

    // Appends the job; never runs it, not even on the queue's own thread. Any thread.
    void post(job work);

    bool event(QEvent* event) override;

private:
    void flush();

    // True from the post that sent the event until its flush begins.
    std::atomic<bool> pending_{false};
    std::mutex mutex_;
    std::deque<job> jobs_;
    int timerId_ = -1;  // the queue's thread only
    const std::chrono::milliseconds interval_;
};

}  // namespace vq
