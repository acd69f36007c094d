/*
 * Compares two protocol versions and turns a mismatch into a notice for the side that is behind.
 * The device's version first passes through the override file, then the special version 0.0.1, the
 * majors and the minors are tried in that order, and the first difference decides. A major
 * difference gives a "required" notice, a minor one an "available" notice.
 */
#include "device/agent/host_protocol_version_check.hpp"

#include "vqcore/board_root.hpp"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#ifndef VQ_UPDATE_ADDRESS
#error "VQ_UPDATE_ADDRESS names the maker's short update address"
#endif

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using models::global_notification;
using models::notification_content;

// The four notices differ in title, message and link only; level and blocking state are set here
// for all of them. Without a url the notice carries no link.
global_notification update_notice(std::string title, std::string urlMessage, std::optional<std::string> url)
{
    return {.blocking_state = models::blocking_state::focus_unreleasable,
            .notification = notification_content{.level = models::notification_level::update,
                                                 .title = std::move(title),
                                                 .description = std::nullopt,
                                                 .url_message = std::move(urlMessage),
                                                 .url = std::move(url)}};
}

const std::string update_url = VQ_UPDATE_ADDRESS "/tamsor-update";

global_notification firmware_update_available()
{
    return update_notice("Get the latest update", "Download the update at", update_url);
}

global_notification firmware_update_required()
{
    return update_notice("Major update required; device functionality is limited", "Download the update at",
                         update_url);
}

global_notification service_update_available()
{
    return update_notice("Tethra Service update available", "Go to Portavo to update the Tethra Service", std::nullopt);
}

global_notification service_update_required()
{
    return update_notice("Tethra Service update required", "Go to Portavo to update; device functionality is limited",
                         std::nullopt);
}

constexpr std::string_view override_file = "/vq/.protocol-version";

// The override's first word, or the device version unchanged.
semver::version overridden(semver::version device, semver::version host)
{
    const std::string path = vq::os::board_path(override_file);
    std::error_code error;
    // Just a missing file ends the matter here. If the status fails for another reason the read is
    // still tried, and word stays empty when the file cannot be opened.
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return device;
    }
    std::string word;
    std::ifstream(path) >> word;
    spdlog::info("Overriding protocol_version ({}) with: {}. Current host_protocol_version is {}", device.to_string(),
                 word, host.to_string());
    try {
        return semver::version::from_string(word);
    } catch (const std::invalid_argument&) {
        spdlog::warn("Invalid semver version override in file '{}': {}", override_file, word);
        return device;
    }
}

}  // namespace

std::optional<global_notification> check_host_protocol_version(semver::version device, semver::version host)
{
    device = overridden(device, host);
    // Tested before the comparison, since a host that also speaks 0.0.1 would otherwise count as a
    // match and give no notice.
    if (device == semver::version{0, 0, 1, semver::prerelease::none, 0}) {
        return firmware_update_required();
    }
    if (host.major != device.major) {
        // With a device at 2.4.0, host 3.0.0 asks for new firmware and host 1.9.0 for a new
        // service.
        return host.major > device.major ? firmware_update_required() : service_update_required();
    }
    if (host.minor != device.minor) {
        // With a device at 2.4.0, host 2.5.0 offers firmware, host 2.3.9 offers the service, and
        // host 2.4.1 gets no notice.
        return host.minor > device.minor ? firmware_update_available() : service_update_available();
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer::pmx_mk3
