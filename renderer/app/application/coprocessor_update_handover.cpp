#include "app/application/coprocessor_update_handover.hpp"

#include "app/startup/firmware_startup.hpp"

#include <QMetaObject>

#include <spdlog/spdlog.h>

#include <exception>
#include <thread>
#include <utility>

namespace vq::odr::renderer {
namespace {

// Waits for the update; true when it failed (after logging why).
bool waitForFailure(std::future<void>& update)
{
    try {
        update.get();
        return false;
    } catch (const std::exception& error) {
        spdlog::critical("syncCoproUpdate: firmware update failed: {}", error.what());
    } catch (...) {
        spdlog::critical("syncCoproUpdate: firmware update failed");
    }
    return true;
}

}  // namespace

coprocessor_update_handover::coprocessor_update_handover(QObject& receiver, finish_function finish)
    : receiver_(&receiver), finish_(std::move(finish))
{
}

void coprocessor_update_handover::waitDetached(std::future<void> update)
{
    std::thread([self = shared_from_this(), update = std::move(update)]() mutable {
        self->handOver(waitForFailure(update));
    }).detach();
}

void coprocessor_update_handover::detach()
{
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
}

void coprocessor_update_handover::handOver(bool updateFailed)
{
    // Held until the finish is queued, so that detach waits for it: the
    // receiver then finds it among its posted events.
    std::lock_guard lock(mutex_);
    if (receiver_ == nullptr) {
        spdlog::info("syncCoproUpdate: the application is gone, the coprocessor is not started");
        return;
    }
    auto factoryData = std::make_shared<std::future<vq::stm32mp1::factory_data>>(
        startFirmwareAndLoadFactorySettingsData());
    QMetaObject::invokeMethod(
        receiver_, [finish = finish_, factoryData, updateFailed] { finish(std::move(*factoryData), updateFailed); },
        Qt::QueuedConnection);
}

}  // namespace vq::odr::renderer
