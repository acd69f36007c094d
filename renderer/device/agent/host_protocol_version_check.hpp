#pragma once

#include "base/semver/semver.hpp"
#include "models/connection/notifications.hpp"

#include <optional>

// The check of the agent's protocol version against the device's, made at
// every handshake: when the two do not fit, the notice that tells the user
// which side needs an update. A developer can make the device pretend to
// speak another version by writing it into "/vq/.protocol-version".
namespace vq::odr::renderer::pmx_mk3 {

// The version that the device speaks (also announced in the handshake reply).
inline constexpr semver::version device_protocol_version{2, 4, 0, semver::prerelease::none, 0};

// Majors and minors are compared; patch and pre-release take no part. A
// device version of 0.0.1 always asks for a firmware update. Reads the
// override file anew at each call.
std::optional<models::global_notification> check_host_protocol_version(semver::version device,
                                                                        semver::version host);

}  // namespace vq::odr::renderer::pmx_mk3
