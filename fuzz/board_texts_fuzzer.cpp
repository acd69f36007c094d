// Feeds arbitrary text and bytes to the board's small readers of outside
// data: version texts (the parts, the USB descriptor's form and the MIDI-CI
// number), hexadecimal digests (the host's asset checksums and the update
// files' digests) and the factory block's serial. Each must keep its stated
// contract; a broken one, any sanitizer report and any exception that
// escapes is a finding.

#include "board/factory/factory_data.hpp"
#include "board/files/file_helpers.hpp"
#include "board/versions/version_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool lies_in(std::string_view part, std::string_view text)
{
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

void check_version(std::string_view text)
{
    const auto parts = vq::stm32mp1::split_version(text);
    if (!lies_in(parts.major, text) || !lies_in(parts.minor, text) || !lies_in(parts.patch, text)) {
        __builtin_trap();
    }
    (void)vq::stm32mp1::usb_version_text(text);
    (void)vq::stm32mp1::lumeros_version_bcd_as_uint32_t(text);
}

void check_hex(std::string_view text)
{
    const auto digest = vq::stm32mp1::from_hex_string(text);
    if (!digest) {
        return;
    }
    // Only 64 hexadecimal digits are a digest, and they write back as themselves.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto written = vq::stm32mp1::to_hex_string(*digest);
    if (text.size() != 64 || std::string_view(written.data(), written.size()) != lower) {
        __builtin_trap();
    }
}

void check_factory_block(const std::vector<std::uint8_t>& bytes)
{
    vq::stm32mp1::factory_data block{};
    std::copy_n(reinterpret_cast<const std::byte*>(bytes.data()), std::min(bytes.size(), block.size()), block.begin());
    const auto serial = vq::stm32mp1::extract_factory_serial(block);
    if (!serial) {
        return;
    }
    const auto formatted = vq::stm32mp1::format_factory_serial(*serial);
    if (serial->size() != 25 || formatted.size() != 29) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        check_version(input.ConsumeRemainingBytesAsString());
        break;
    case 1:
        check_hex(input.ConsumeRemainingBytesAsString());
        break;
    default:
        check_factory_block(input.ConsumeRemainingBytes<std::uint8_t>());
    }
    return 0;
}
