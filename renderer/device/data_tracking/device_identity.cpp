#include "device/data_tracking/device_identity.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <systemd/sd-id128.h>

#include <cstring>
#include <system_error>

namespace vq::odr::renderer {
namespace {

// The program's own key: the machine id it reports cannot be matched with
// the one other programs see.
constexpr sd_id128_t application_key =
    SD_ID128_MAKE(5e, 3a, 91, c4, 0d, 72, 4b, 8f, a6, 19, e2, 57, 80, bd, 3c, 64);

std::string hex(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        fmt::format_to(std::back_inserter(text), "{:02x}", bytes[i]);
    }
    return text;
}

}  // namespace

session_id draw_session_id(const std::function<std::uint32_t()>& draw)
{
    session_id id{};
    for (std::size_t word = 0; word < 4; ++word) {
        const std::uint32_t value = draw();
        for (std::size_t byte = 0; byte < 4; ++byte) {
            id[4 * word + byte] = static_cast<std::uint8_t>(value >> (8 * byte));
        }
    }
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::string session_id_text(const session_id& id)
{
    return fmt::format("{}-{}-{}-{}-{}", hex(&id[0], 4), hex(&id[4], 2), hex(&id[6], 2), hex(&id[8], 2),
                       hex(&id[10], 6));
}

int system_machine_id(std::array<std::uint8_t, 16>& id)
{
    sd_id128_t machine{};
    const int result = sd_id128_get_machine_app_specific(application_key, &machine);
    if (result >= 0) {
        std::memcpy(id.data(), machine.bytes, id.size());
    }
    return result;
}

std::string machine_id_text(const machine_id_source& source)
{
    std::array<std::uint8_t, 16> id{};
    const int result = source(id);
    if (result < 0) {
        spdlog::error("data_tracking: sd_id128_get_machine_app_specific error: {}",
                      std::system_category().message(-result));
        return "unknown";
    }
    return hex(id.data(), id.size());
}

}  // namespace vq::odr::renderer
