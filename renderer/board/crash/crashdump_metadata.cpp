/*
 * Gathers the names and versions that describe a crash report into one map, copying each value
 * into a string of its own.
 */
#include "board/crash/crashdump_metadata.hpp"

#include "board/model/hardware_model.hpp"
#include "board/versions/version_files.hpp"

namespace vq::stm32mp1 {
namespace {

std::string text_of(const optional_small_text& version)
{
    // Without a version the text is empty, so the map has the same five keys either way.
    return version ? std::string(version->data(), version->size()) : std::string();
}

}  // namespace

std::map<std::string, std::string> make_crashdump_metadata(std::string_view app_name,
                                                           std::string_view renderer_version)
{
    return {{"app_name", std::string(app_name)},
            {"firmware_version", text_of(cached_coprocessor_firmware_version())},
            {"hw_model", std::string(hardware_model_name())},
            {"os_version", text_of(cached_lumeros_version())},
            {"renderer_version", std::string(renderer_version)}};
}

}  // namespace vq::stm32mp1
