#include "app/application/renderer_application_base.hpp"

#include "device/client_manager/device_client_manager.hpp"
#include "device/global_state/client_names.hpp"

#include <spdlog/spdlog.h>

#include <chrono>
#include <optional>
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

void RendererApplicationBase::detectAndHandleFirstBoot()
{
    if (isFirstBoot()) {
        dispatchOnEventThread([this] { showWelcome(); });
        return;
    }
    dispatchOnEventThread([this] {
        clientManager().focusSwitcher().focus_registered_client(client_names().standalone_midi, std::nullopt);
    });
}

void RendererApplicationBase::handleHandshake()
{
    spdlog::trace("handle handshake");
    if (!isFirstBoot()) {
        return;
    }
    dispatchOnEventThread([this] {
        auto& focus = clientManager().focusSwitcher();
        focus.unregister_device_client(client_names().welcome);
        focus.focus_last_active_client();
    });
    setFirstBootedFlag();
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
