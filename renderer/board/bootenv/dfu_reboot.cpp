#include "board/bootenv/dfu_reboot.hpp"

#include "base/system/system.hpp"
#include "board/bootenv/physical_memory.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/model/hardware_model.hpp"

#include <string>

namespace vq::stm32mp1 {
namespace {

constexpr std::uint32_t tamp_page = 0x5C00A000;
constexpr std::uint32_t forced_boot_register = 0x150;  // backup register 20
constexpr std::uint32_t forced_boot_dfu = 3;

}  // namespace

std::string_view dfu_product_name(std::uint16_t product_id)
{
    switch (product_id) {
    case product_id_k49:
        return "TAMSOR K49 MK3 DFU";
    case product_id_k61:
        return "TAMSOR K61 MK3 DFU";
    case product_id_k88:
        return "TAMSOR K88 MK3 DFU";
    case product_id_k32:
        return "TAMSOR K32 DFU";
    default:
        return "unknown";
    }
}

void set_forced_boot_mode()
{
    if (auto page = physical_page::map(tamp_page)) {
        page->write32(forced_boot_register, forced_boot_dfu);
    }
}

void reboot_into_dfu()
{
    const std::uint16_t product_id = hardware_version();
    uboot_write_environment(static_cast<std::uint16_t>(product_id + 2), std::string(dfu_product_name(product_id)));
    set_forced_boot_mode();
    system::reboot();
}

}  // namespace vq::stm32mp1
