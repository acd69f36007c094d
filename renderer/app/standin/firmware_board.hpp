#pragma once

#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "sim_peer/firmware_runner.hpp"

// The stand-in board with the coprocessor firmware's host build in place of
// the coprocessor simulator: while it lives, the stand-in boot-loader
// environment, a K61's model lines, and the firmware (K61) booted on a thread
// of its own into its handshake, at the coprocessor end of the simulated
// rpmsg bus.
namespace vq::odr::renderer::standin {

class firmware_board {
public:
    firmware_board();

    firmware_board(const firmware_board&) = delete;
    firmware_board& operator=(const firmware_board&) = delete;

    // Whether the firmware booted and announced its channels.
    bool booted() const { return firmware_.booted(); }
    m4_test::firmware_runner& firmware() { return firmware_; }

private:
    vq::stm32mp1::testing::uboot_env_stand_in bootEnvironment_;
    vq::stm32mp1::testing::gpio_lines_stand_in modelLines_;
    m4_test::firmware_runner firmware_;
};

}  // namespace vq::odr::renderer::standin
