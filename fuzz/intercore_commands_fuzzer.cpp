// Feeds the coprocessor's control commands, as the I/O mediator passes them on
// (whole frames of up to 496 bytes), to the application's handling of them:
// the Event thread's part, then the GUI thread's, with the factory block
// write-back (length, offset and bytes from the frame) going to a factory
// partition file below this run's own board root; a write that passes the
// block's end must be refused. The commands that reboot or change the boot
// environment are left out (their board calls trap here). Every escaping
// exception and every sanitizer report is a finding.

#include "app/io/intercore_commands.hpp"
#include "base/system/system.hpp"
#include "board/bootenv/dfu_reboot.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/factory/factory_data.hpp"
#include "board/versions/version_files.hpp"
#include "fuzz_board_root.hpp"
#include "fuzz_logging.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

// The board actions the left-out commands would take.
void vq::stm32mp1::reboot_into_dfu() { __builtin_trap(); }
void vq::stm32mp1::uboot_set_environment_key(const char*, const char*) { __builtin_trap(); }
void vq::stm32mp1::factory_test_remove_coprocessor_version_file() { __builtin_trap(); }
bool vq::system::reboot() { __builtin_trap(); }

namespace {

constexpr std::size_t mediator_frame_limit = 496;

class silent_receiver final : public vq::odr::renderer::intercore_command_receiver {
public:
    void handleHostConnectionChanged(bool) override {}
    void storePedalCalibration(vq::symbol, std::uint16_t, std::uint16_t) override {}
    void showFactoryTestColor(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void runFactorySelfTest() override {}
};

bool acts_on_the_board(std::uint32_t command)
{
    return command == 4 || command == 5 || command == 6 || command == 302;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    vq::fuzz::use_own_board_root("intercore_commands_board", "dev/disk/by-partlabel");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > mediator_frame_limit) {
        return 0;
    }
    const std::span frame(reinterpret_cast<const std::byte*>(data), size);
    std::uint32_t command = 0;
    std::memcpy(&command, data + 4, sizeof command);
    if (acts_on_the_board(command)) {
        return 0;
    }
    // A fresh block of 512 zero bytes for each write-back.
    const std::string partition = vq::stm32mp1::factory_partition_path();
    std::ofstream(partition, std::ios::binary | std::ios::trunc).write(std::string(512, '\0').data(), 512);

    silent_receiver receiver;
    const auto copy = vq::odr::renderer::handleIntercoreCommand(frame, receiver);
    if (copy) {
        vq::odr::renderer::runIntercoreCommand(std::span(copy->data(), copy->size()), receiver);
    }
    if (std::filesystem::file_size(partition) != 512) {
        __builtin_trap();
    }
    return 0;
}
