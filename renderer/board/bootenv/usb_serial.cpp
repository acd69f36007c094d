/*
 * Turns the chip's 96-bit unique id into an eight-digit serial: it maps a physical page, reads
 * three 32-bit words and hashes them with CRC-32. If the page cannot be mapped, a fixed text takes
 * the serial's place.
 */
#include "board/bootenv/usb_serial.hpp"

#include "board/bootenv/physical_memory.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

namespace vq::stm32mp1 {
namespace {

constexpr std::uint32_t bsec_page = 0x5C005000;
constexpr std::array<std::uint32_t, 3> unique_id_offsets{0x234, 0x238, 0x23C};

}  // namespace

usb_serial usb_serial_of(const chip_unique_id& id)
{
    std::array<unsigned char, 12> bytes{};
    for (size_t word = 0; word < id.size(); ++word) {
        for (size_t byte = 0; byte < 4; ++byte) {
            // Shifting puts the low byte first on any host: 0x04030201 becomes 01 02 03 04.
            bytes[word * 4 + byte] = static_cast<unsigned char>(id[word] >> (8 * byte));
        }
    }
    const auto crc = ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    // Zero padding keeps the length at eight: 0x1A2B becomes "00001A2B".
    const auto text = fmt::format("{:08X}", static_cast<std::uint32_t>(crc));
    return usb_serial(text.data(), text.size());
}

usb_serial get_usb_serial_string()
{
    const auto page = physical_page::map(bsec_page);
    if (!page) {
        spdlog::error("get_usb_serial_string: cannot infer hardware serial number");
        return usb_serial("66666666");
    }
    chip_unique_id id{};
    for (size_t i = 0; i < id.size(); ++i) {
        id[i] = page->read32(unique_id_offsets[i]);
    }
    return usb_serial_of(id);
}

}  // namespace vq::stm32mp1
