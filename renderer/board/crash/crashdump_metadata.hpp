#pragma once

#include <map>
#include <string>
#include <string_view>

// What the agent files a crash report under.
namespace vq::stm32mp1 {

// The keys "app_name", "firmware_version", "hw_model", "os_version" and
// "renderer_version": the given names, the model of the detected product id
// and the versions of the board's version files (empty when unreadable).
std::map<std::string, std::string> make_crashdump_metadata(std::string_view app_name,
                                                           std::string_view renderer_version);

}  // namespace vq::stm32mp1
