/*
 * Builds the handshake record field by field in a fixed order, and supplies the two versions and
 * the clock text that go into it.
 */
#include "protocol/host/handshake_message.hpp"

#include "models/codec/field_codec.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

namespace vq::odr::protocol::pmx {

semver::version host_protocol_version()
{
    return {2, 4, 0, semver::prerelease::none, 0};
}

semver::version mismatching_protocol_version()
{
    return {66, 6, 6, semver::prerelease::none, 0};
}

std::string format_utc_clock(std::chrono::system_clock::time_point time)
{
    // Rounded before the conversion, because to_time_t may itself round or truncate. A time of
    // 46.5 s gives 46, and 47.5 s gives 48.
    const auto seconds = std::chrono::round<std::chrono::seconds>(time);
    const std::time_t since_epoch = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    // gmtime_r fills the caller's own tm, so concurrent calls share no buffer.
    gmtime_r(&since_epoch, &utc);
    return fmt::format("{:%FT%T%z}", utc);
}

void pack_handshake_request(codec::record_packer& packer, const handshake_request& request)
{
    using codec::detail::pack_text;
    // Must match the number of key and value pairs below.
    packer.pack_map(5);
    pack_text(packer, "host_protocol_version");
    pack_text(packer, request.protocol_version.to_string());
    pack_text(packer, "symbol_registry");
    if (request.registry == nullptr) {
        // The key is written even without a registry, which keeps the map at five entries.
        packer.pack_array(0);
    } else {
        const auto symbols = request.registry->symbols();
        // Names carry no explicit id: a name's position in this array is its id.
        packer.pack_array(static_cast<std::uint32_t>(symbols.size()));
        for (const vq::symbol name : symbols) {
            pack_text(packer, name.view());
        }
    }
    pack_text(packer, "agent_version");
    pack_text(packer, request.agent_version);
    pack_text(packer, "utc_clock");
    pack_text(packer, format_utc_clock(request.now));
    pack_text(packer, "disable_heartbeat_validation");
    packer.pack(request.disable_heartbeat_validation);
}

}  // namespace vq::odr::protocol::pmx
