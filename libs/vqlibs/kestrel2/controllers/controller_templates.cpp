/*
 * Exchanges single display settings with the service as fixed-size messages built on the stack;
 * the display getters and setters call these two functions and supply the tag.
 */
#include "kestrel2/controllers/controller_templates.hpp"

namespace VQ::Kestrel2::Interfaces::DisplaySettings {
namespace {

constexpr std::uint32_t kSettingWords = 7;

}  // namespace

bool ask(Kestrel2::Controller& controller, std::uint32_t tag, std::uint32_t display, std::uint32_t& answer)
{
    if (!controller.isConnected())
        return false;
    std::array<std::uint32_t, kSettingWords> buffer{8, 20, 4, tag, display};
    Message message(buffer.data(), kSettingWords * 4);
    if (!controller.sendMessage(message))
        return false;
    // The reply overwrites the request buffer. On either failure path the caller's answer keeps
    // its old value.
    answer = message.word(5);
    return true;
}

bool tell(Kestrel2::Controller& controller, std::uint32_t tag, std::uint32_t display, std::uint32_t value)
{
    if (!controller.isConnected())
        return false;
    std::array<std::uint32_t, kSettingWords> buffer{12, 16, 0, tag, display, value};
    Message message(buffer.data(), kSettingWords * 4);
    return controller.sendMessage(message);
}

}  // namespace VQ::Kestrel2::Interfaces::DisplaySettings
