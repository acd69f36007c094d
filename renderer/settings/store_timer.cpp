/*
 * Runs one callback on the timer's own thread, a second after the latest request or without that
 * delay, and counts failed writes in a row.
 */
#include "settings/store_timer.hpp"

#include <QMetaObject>

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

store_timer::store_timer(std::function<void()> store) : store_(std::move(store)), timer_(std::make_unique<QTimer>())
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { store_(); }, Qt::DirectConnection);
}

store_timer::~store_timer() = default;

void store_timer::post_start()
{
    QTimer* timer = timer_.get();
    QMetaObject::invokeMethod(timer, [timer] { timer->start(delay); }, Qt::AutoConnection);
}

void store_timer::post_store_now()
{
    QMetaObject::invokeMethod(timer_.get(), [this] { store_(); }, Qt::AutoConnection);
}

bool write_retries::failed(std::string_view file)
{
    // With max_failures at 3, the first and second failure return true and the third returns
    // false; clearing the count then gives the next change three fresh attempts.
    if (++failures_ < max_failures) {
        spdlog::warn("{} was not written; trying again in a second", file);
        return true;
    }
    spdlog::error("{} was not written after {} attempts; the change waits for the next one", file, failures_);
    failures_ = 0;
    return false;
}

}  // namespace vq::odr::renderer
