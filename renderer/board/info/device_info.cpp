/*
 * Gathers the two cached versions, the model name and the caller's texts into a map sorted by key.
 */
#include "board/info/device_info.hpp"

#include "board/model/hardware_model.hpp"
#include "board/versions/version_files.hpp"

namespace vq::stm32mp1 {
namespace {

std::string version_or_placeholder(const optional_small_text& version)
{
    // An empty version text counts as unknown too, so neither the firmware nor the system entry is
    // ever blank.
    if (!version || version->empty()) {
        return "6.6.6";
    }
    return std::string(version->data(), version->size());
}

}  // namespace

std::map<std::string, std::string> device_info(std::string_view app_name, std::string_view renderer_version)
{
    return {
        {"app_name", std::string(app_name)},
        {"firmware_version", version_or_placeholder(cached_coprocessor_firmware_version())},
        {"hw_model", std::string(hardware_model_name())},
        {"os_version", version_or_placeholder(cached_lumeros_version())},
        {"renderer_version", std::string(renderer_version)},
    };
}

}  // namespace vq::stm32mp1
