#include "app/application/renderer_application_base.hpp"

#include <spdlog/spdlog.h>

#include <chrono>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::chrono::milliseconds main_thread_queue_interval{5};

}  // namespace

RendererApplicationBase::RendererApplicationBase(int& argc, char** argv)
    : QGuiApplication(argc, argv), mainThreadQueue_(main_thread_queue_interval)
{
    eventThread_.start_thread(false);
}

RendererApplicationBase::~RendererApplicationBase() = default;

void RendererApplicationBase::setFirstBootedFlag()
{
    spdlog::trace("set first booted flag");
}

void RendererApplicationBase::handleHandshake()
{
    spdlog::info("handle handshake");
    if (isFirstBoot()) {
        setFirstBootedFlag();
    }
}

void RendererApplicationBase::handleGoodbye()
{
    spdlog::trace("handle goodbye");
}

void RendererApplicationBase::showGlobalNotification(const models::global_notification& notification)
{
    spdlog::info("showGlobalNotification: {}: {}", notification.notification.title,
                 notification.notification.description.value_or(""));
}

}  // namespace vq::odr::renderer
