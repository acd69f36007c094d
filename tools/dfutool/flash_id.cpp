#include "dfutool/flash_id.hpp"

#include <algorithm>
#include <array>

namespace dfutool {

namespace {

constexpr std::uint32_t fourCharacters(char const (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint8_t(text[3]);
}

// The four models, in application and in DFU mode.
constexpr std::array<std::uint16_t, 8> kKeyboardProducts = {0x2100, 0x2102, 0x2110, 0x2112,
                                                            0x2120, 0x2122, 0x2410, 0x2412};
constexpr std::array<std::uint32_t, 10> kDefaultFlashIds = {
    0, fourCharacters("none"), fourCharacters("non3"), 0x1F430000, 0x1F440100,
    0x1F450101, 0xC2201400, 0xC2201600, 0x9D401400, 0x9D601400,
};

template <class Table, class Value>
bool contains(Table const& table, Value value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

bool isFlashIdCompatible(std::uint16_t /*fileVersion*/, VQ::Kestrel2::USBDeviceInfo const& device,
                         std::uint32_t flashId, std::uint8_t /*flashByte*/)
{
    if (contains(kKeyboardProducts, device.productId))
        return flashId == fourCharacters("st32");
    return contains(kDefaultFlashIds, flashId);
}

}  // namespace dfutool
