#pragma once

#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"

#include <array>
#include <cstdint>
#include <string_view>

// The board of the stand-in renderer and of the application's tests, off the
// device: the files of a prepared board below the board root, its boot-loader
// environment, the model's GPIO lines, and the coprocessor as a simulator on
// the simulated rpmsg bus.
// The board root and the recording system calls come from the board
// environment (base/os/testing).
namespace vq::odr::renderer::standin {

// Values of the prepared board.
inline constexpr std::string_view lumeros_version = "1.3.0";
inline constexpr std::string_view coprocessor_firmware_version = "2.0.3";
inline constexpr std::string_view factory_serial = "K61SIMULATEDBOARD00000001";
// The chip's 96-bit unique id in the security block's page of physical memory.
inline constexpr std::uint32_t chip_unique_id_page = 0x5C005000;
inline constexpr std::array<std::uint32_t, 3> chip_unique_id{0x00470025, 0x3231510B, 0x31343836};

// Writes a prepared board below the current board root: the Lumeros and
// coprocessor firmware version files with matching update records (so the
// normal start path is taken), the labelled data partition, the factory
// partition with the serial, the chip's unique id in a stand-in /dev/mem, the
// boot-loader environment of a board that has just booted (bootcount 1), the
// remoteproc state file of a stopped coprocessor, the crash and registry
// folders, and the runtime folder, which becomes XDG_RUNTIME_DIR. Files that
// a board keeps across restarts are written only where missing, so a board
// root kept from an earlier run stays as that run left it.
void write_board_files();

// While it lives: the stand-in boot-loader environment, a K61's model lines,
// the simulated rpmsg bus and the coprocessor simulator on it.
class simulated_board {
public:
    simulated_board();

    simulated_board(const simulated_board&) = delete;
    simulated_board& operator=(const simulated_board&) = delete;

    vq::stm32mp1::sim::coprocessor_simulator& coprocessor() { return coprocessor_; }
    vq::stm32mp1::sim::simulated_rpmsg_bus& bus() { return bus_; }

private:
    vq::stm32mp1::testing::uboot_env_stand_in bootEnvironment_;
    vq::stm32mp1::testing::gpio_lines_stand_in modelLines_;
    vq::stm32mp1::sim::coprocessor_simulator coprocessor_;
    vq::stm32mp1::sim::simulated_rpmsg_bus bus_;
};

}  // namespace vq::odr::renderer::standin
