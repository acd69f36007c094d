#include "app/application/renderer_application_base.hpp"

#include "device/agent/host_protocol_version_check.hpp"

#include <boost/asio/post.hpp>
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

void RendererApplicationBase::handleHostProtocolVersion(semver::version hostProtocolVersion)
{
    auto notice = pmx_mk3::check_host_protocol_version(pmx_mk3::device_protocol_version, hostProtocolVersion);
    if (notice) {
        boost::asio::post(eventLoop(), [this, notice = std::move(*notice)] { showGlobalNotification(notice); });
    }
}

}  // namespace vq::odr::renderer
