#pragma once

#include <string>

// Login consoles on the board's serial lines, started through systemd.
namespace vq::stm32mp1 {

// Starts the unit serial-getty@<line>; a failure is logged.
void start_serial_getty(const std::string& line);

// Consoles on the SoC's UART (ttySTM0) and on the coprocessor's rpmsg tty
// (ttyRPMSG0), which the coprocessor bridges to the USB serial interface.
void enable_serial_console();

}  // namespace vq::stm32mp1
