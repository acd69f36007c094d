#include "app/standin/simulated_board.hpp"

#include "board/bootenv/fake_dev_mem.hpp"
#include "vqcore/board_root.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vq::odr::renderer::standin {
namespace {

void write_file(std::string_view absolute_path, std::string_view contents)
{
    const std::filesystem::path path = vq::os::board_path(absolute_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// Files a board keeps across restarts: a kept board root holds those of an
// earlier run, which stay as that run left them.
void write_missing_file(std::string_view absolute_path, std::string_view contents)
{
    if (!std::filesystem::exists(vq::os::board_path(absolute_path))) {
        write_file(absolute_path, contents);
    }
}

// Long enough to scroll on the License tab.
constexpr std::string_view renderer_license_text =
    "vq-tarn, the renderer of the keyboard's screen\n"
    "\n"
    "This program draws the keyboard's screen, runs its pages and carries\n"
    "the controls between the coprocessor, the host software and the\n"
    "screen. It comes with the keyboard and is updated with it.\n"
    "\n"
    "1. You may run the program on the keyboard it came with, and on the\n"
    "   board stand-in for trying it out on a computer.\n"
    "2. You may keep copies of the program for that use.\n"
    "3. The program comes as it is, without any warranty: it is not\n"
    "   promised to be fit for any purpose, and its makers are not liable\n"
    "   for any damage that its use causes.\n"
    "4. The libraries the program uses keep their own licences, each shown\n"
    "   on this tab under the library's name.\n"
    "\n"
    "Questions about these terms go to the keyboard's maker, whose address\n"
    "is printed in the keyboard's manual.\n"
    "\n"
    "End of the terms.\n";

constexpr std::size_t factory_block_size = 512;
constexpr std::size_t factory_serial_offset = 288;

}  // namespace

void write_board_files()
{
    const std::string version = std::string(lumeros_version) + "\n";
    write_missing_file("/.lumeros-version", version);
    write_missing_file("/vq/coprocessor-firmware-version", version);
    write_missing_file("/vq/fip-version", version);
    write_missing_file("/usr/share/varquist/firmware/cm4/version", std::string(coprocessor_firmware_version) + "\n");
    write_missing_file("/dev/disk/by-label/vq", "");
    std::string factory(factory_block_size, '\0');
    factory.replace(factory_serial_offset, factory_serial.size(), factory_serial);
    write_missing_file("/dev/disk/by-partlabel/factory", factory);
    if (!std::filesystem::exists(vq::os::board_path(vq::stm32mp1::testing::uboot_env_stand_in::board_file))) {
        vq::stm32mp1::testing::uboot_env_stand_in::write({{"bootcount", "1"}});
    }
    // The chip's unique id, from which the USB serial is made.
    const vq::stm32mp1::testing::fake_dev_mem memory(chip_unique_id_page);
    for (std::size_t word = 0; word < chip_unique_id.size(); ++word) {
        memory.set_word(chip_unique_id_page + 0x234 + 4 * static_cast<std::uint32_t>(word), chip_unique_id[word]);
    }
    // The coprocessor is stopped at every start.
    write_file("/sys/class/remoteproc/remoteproc0/state", "offline\n");
    // The display's backlight, which the brightness setting drives.
    write_missing_file("/sys/class/backlight/panel-backlight/brightness", "255\n");
    // The licence of the renderer, which the settings' License tab shows.
    write_missing_file("/usr/share/common-licenses/vq-tarn/LICENSE", renderer_license_text);
    std::filesystem::create_directories(vq::os::board_path("/vq/crashlogs"));
    std::filesystem::create_directories(vq::os::board_path("/vq/registry"));
    // Qt keeps its runtime files in the board's runtime folder, not the machine's.
    const auto runtime = vq::os::board_path("/run/user/0");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

simulated_board::simulated_board() : bus_(coprocessor_)
{
    // Lines 0, 1 and 2 of the model chip read 1, 0, 0: a K61.
    modelLines_.script_chip("gpiochip5", {1, 0, 0});
    coprocessor_.connect(bus_);
}

}  // namespace vq::odr::renderer::standin
