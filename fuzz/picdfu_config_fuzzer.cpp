// Feeds arbitrary text to picdfu's reader of its YAML description: the YAML
// library's parser, then the conversion to the configuration. Parse and
// conversion errors are the expected refusals; any other exception, a crash
// and every sanitizer report are findings.

#include "picdfu/configuration.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)YAML::Load(text).as<picdfu::Configuration>();
    } catch (const YAML::Exception&) {
    }
    return 0;
}
