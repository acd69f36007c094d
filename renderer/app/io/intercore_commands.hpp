#pragma once

#include "vqcore/symbol.hpp"

#include <boost/container/static_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The control commands from the coprocessor that the application acts on,
// after the I/O mediator has handed them to the Event thread. Some come from
// the coprocessor itself (0, 3, 4, 100), the others arrive from the computer,
// tunnelled through a HID output report; every length and offset they carry
// is checked against the frame and its target, and a frame that fails a
// check is logged and changes nothing.
//
//   command  payload (frame offsets)                        thread  action
//   0        byte 8: host connected                         Event   host connection
//   3        u32 length at 8, u32 offset at 12, bytes at 16 GUI     factory block write-back
//   4                                                       GUI     reboot into DFU mode
//   5                                                       GUI     boot layout "field_flash_layout" = "0"
//   6                                                       GUI     reboot
//   100      u16 pedal at 8, u16 minimum at 10, maximum 12  GUI     pedal calibration
//   300      bytes 8, 9, 10: red, green, blue               GUI     factory test colour
//   301                                                     GUI     factory self test
//   302                                                     GUI     coprocessor version record removed, reboot
namespace vq::odr::renderer {

// Room for any frame that the I/O mediator passes on.
inline constexpr std::size_t largest_gui_control_frame = 528;
using gui_control_frame = boost::container::static_vector<std::byte, largest_gui_control_frame>;

// The application's parts that control commands reach.
class intercore_command_receiver {
public:
    virtual ~intercore_command_receiver() = default;

    // Event thread.
    virtual void handleHostConnectionChanged(bool connected) = 0;
    // GUI thread; `pedal` is one of "PedalSustain", "PedalExpression",
    // "PedalAssign1", "PedalAssign2".
    virtual void storePedalCalibration(vq::symbol pedal, std::uint16_t minimum, std::uint16_t maximum) = 0;
    // GUI thread; each then shows the factory test page for good.
    virtual void showFactoryTestColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void runFactorySelfTest() = 0;
};

// Event thread: the host connection (command 0) is handled here; every
// other frame comes back as the copy to hand to the GUI thread.
std::optional<gui_control_frame> handleIntercoreCommand(std::span<const std::byte> frame,
                                                        intercore_command_receiver& receiver);

// GUI thread: the commands that act on the board; the others go on to
// dispatchIntercoreCommand.
void runIntercoreCommand(std::span<const std::byte> frame, intercore_command_receiver& receiver);

// GUI thread: the commands that act on the application's parts; any other
// command is logged.
void dispatchIntercoreCommand(std::span<const std::byte> frame, intercore_command_receiver& receiver);

}  // namespace vq::odr::renderer
