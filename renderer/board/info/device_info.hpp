#pragma once

#include <map>
#include <string>
#include <string_view>

// The record that describes this device when crash dumps are reported.
namespace vq::stm32mp1 {

// Exactly the keys "app_name", "firmware_version" (the shipped coprocessor
// firmware), "hw_model", "os_version" (Lumeros) and "renderer_version"; an
// unknown version shows as "6.6.6".
std::map<std::string, std::string> device_info(std::string_view app_name, std::string_view renderer_version);

}  // namespace vq::stm32mp1
