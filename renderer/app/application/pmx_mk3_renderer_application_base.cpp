/*
 * Describes the keyboard's controls to the shared accessibility hub at construction, and later
 * turns a protocol version mismatch into a notice on the event loop.
 */
#include "app/application/pmx_mk3_renderer_application_base.hpp"

#include "device/agent/host_protocol_version_check.hpp"
#include "device/pmx_mk3/controls_table.hpp"

#include <boost/asio/post.hpp>

#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

RendererApplicationBase::RendererApplicationBase(std::shared_ptr<accessibility_hub> hub, int& argc, char** argv)
    : renderer::RendererApplicationBase(argc, argv), accessibilityHub_(std::move(hub))
{
    // Uses the member because `hub` has been moved from; the hub must not be null.
    describe_controls(*accessibilityHub_);
}

RendererApplicationBase::~RendererApplicationBase() = default;

void RendererApplicationBase::handleHostProtocolVersion(semver::version hostProtocolVersion)
{
    auto notice = check_host_protocol_version(device_protocol_version, hostProtocolVersion);
    if (notice) {
        // The notice moves into the job, which may run after this function has returned; this
        // object must still exist then.
        boost::asio::post(eventLoop(), [this, notice = std::move(*notice)] { showGlobalNotification(notice); });
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
