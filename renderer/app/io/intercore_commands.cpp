/*
 * Decodes control frames and turns them into board actions or calls on the receiver. A frame goes
 * through handleIntercoreCommand first; the copy it returns belongs in runIntercoreCommand, which
 * passes what it does not know to dispatchIntercoreCommand. Each of these reads the command before
 * checking a length, so callers must supply at least a complete header. Payload reads come after a
 * holds check, and a frame that fails it is dropped with a warning.
 */
#include "app/io/intercore_commands.hpp"

#include "base/system/system.hpp"
#include "board/bootenv/dfu_reboot.hpp"
#include "board/bootenv/uboot_environment.hpp"
#include "board/control/control_frames.hpp"
#include "board/factory/factory_data.hpp"
#include "board/versions/version_files.hpp"
#include "models/control_ids/control_ids.hpp"

#include <spdlog/spdlog.h>

#include <cstring>
#include <string>

namespace vq::odr::renderer {
namespace {

namespace command {
constexpr std::uint32_t host_connection = 0;
constexpr std::uint32_t factory_data = 3;
constexpr std::uint32_t reboot_into_dfu = 4;
constexpr std::uint32_t field_flash_layout = 5;
constexpr std::uint32_t reboot = 6;
constexpr std::uint32_t pedal_calibration = 100;
constexpr std::uint32_t factory_test_color = 300;
constexpr std::uint32_t factory_self_test = 301;
constexpr std::uint32_t factory_reset_coprocessor = 302;
}  // namespace command

constexpr std::size_t payload_offset = control_frame_header_size;
// The data follows the length and offset words: 8 + 4 + 4.
constexpr std::size_t factory_data_bytes_offset = 16;

template <class T>
T read_at(std::span<const std::byte> frame, std::size_t offset)
{
    // memcpy copes with unaligned payload fields. Nothing is checked here, so holds must have
    // covered `offset` plus the size of T.
    T value{};
    std::memcpy(&value, frame.data() + offset, sizeof value);
    return value;
}

// False (after a warning) when the frame ends before `size` bytes.
bool holds(std::span<const std::byte> frame, std::size_t size)
{
    // `size` counts from the start of the frame, header included: three colour bytes need 8 + 3 =
    // 11.
    if (frame.size() >= size) {
        return true;
    }
    spdlog::warn("dispatchIntercoreCommand: command {} of {} bytes is too short", control_frame_command(frame),
                 frame.size());
    return false;
}

void writeFactoryData(std::span<const std::byte> frame)
{
    // Proves only that both words are present; the data itself is measured below. It also keeps
    // the subtraction for `carried` from wrapping.
    if (!holds(frame, factory_data_bytes_offset)) {
        return;
    }
    const auto length = read_at<std::uint32_t>(frame, payload_offset);
    const auto offset = read_at<std::uint32_t>(frame, payload_offset + 4);
    const std::size_t carried = frame.size() - factory_data_bytes_offset;
    // The sum is taken in 64 bits because 32 would wrap: offset 0xFFFFFFF0 with length 0x20 would
    // become 0x10 and pass. A frame may carry more bytes than `length`; the surplus is ignored.
    if (length > carried || std::uint64_t{offset} + length > sizeof(vq::stm32mp1::factory_data)) {
        spdlog::warn("dispatchIntercoreCommand: factory data of {} bytes at {} refused ({} bytes carried)", length,
                     offset, carried);
        return;
    }
    const std::string path = vq::stm32mp1::factory_partition_path();
    vq::stm32mp1::set_factory_data(offset, reinterpret_cast<const std::uint8_t*>(frame.data()) + factory_data_bytes_offset,
                                   length, path.c_str());
}

void storePedalCalibration(std::span<const std::byte> frame, intercore_command_receiver& receiver)
{
    // Three 16-bit fields, so the frame needs 14 bytes.
    if (!holds(frame, payload_offset + 6)) {
        return;
    }
    const auto index = static_cast<std::uint8_t>(read_at<std::uint16_t>(frame, payload_offset));
    if (index > 3) {
        spdlog::warn("dispatchIntercoreCommand: pedal calibration for unknown pedal {} refused", index);
        return;
    }
    // The receiver gets the pedal's symbol from the table, not the index used in the frame.
    receiver.storePedalCalibration(pmx_mk3::pedal_table_entry(index).symbol,
                                   read_at<std::uint16_t>(frame, payload_offset + 2),
                                   read_at<std::uint16_t>(frame, payload_offset + 4));
}

}  // namespace

std::optional<gui_control_frame> handleIntercoreCommand(std::span<const std::byte> frame,
                                                        intercore_command_receiver& receiver)
{
    if (control_frame_command(frame) != command::host_connection) {
        // Copied because the GUI thread uses the bytes after this call has returned. The frame
        // must fit largest_gui_control_frame, as the vector cannot grow beyond it.
        return gui_control_frame(frame.begin(), frame.end());
    }
    // Any non-zero byte means connected.
    if (holds(frame, payload_offset + 1)) {
        receiver.handleHostConnectionChanged(frame[payload_offset] != std::byte{0});
    }
    // Also returned for a host connection frame that was too short, so command 0 does not reach
    // the GUI thread either way.
    return std::nullopt;
}

void runIntercoreCommand(std::span<const std::byte> frame, intercore_command_receiver& receiver)
{
    switch (control_frame_command(frame)) {
    case command::factory_data:
        writeFactoryData(frame);
        break;
    case command::reboot_into_dfu:
        vq::stm32mp1::reboot_into_dfu();
        break;
    case command::field_flash_layout:
        vq::stm32mp1::uboot_set_environment_key("field_flash_layout", "0");
        break;
    case command::reboot:
        vq::system::reboot();
        break;
    case command::factory_reset_coprocessor:
        // The removal has to come before the reboot, as nothing after that call can be relied on
        // to run.
        vq::stm32mp1::factory_test_remove_coprocessor_version_file();
        vq::system::reboot();
        break;
    default:
        dispatchIntercoreCommand(frame, receiver);
    }
}

void dispatchIntercoreCommand(std::span<const std::byte> frame, intercore_command_receiver& receiver)
{
    const std::uint32_t id = control_frame_command(frame);
    switch (id) {
    case command::host_connection:
        // Gets here only when a caller bypassed handleIntercoreCommand; the connection state is
        // left alone.
        spdlog::warn("dispatchIntercoreCommand: command should have been handled differently ({})", id);
        break;
    case command::pedal_calibration:
        storePedalCalibration(frame, receiver);
        break;
    case command::factory_test_color:
        if (holds(frame, payload_offset + 3)) {
            receiver.showFactoryTestColor(std::to_integer<std::uint8_t>(frame[payload_offset]),
                                          std::to_integer<std::uint8_t>(frame[payload_offset + 1]),
                                          std::to_integer<std::uint8_t>(frame[payload_offset + 2]));
        }
        break;
    case command::factory_self_test:
        // Carries no payload, so there is no length to check.
        receiver.runFactorySelfTest();
        break;
    default:
        // Board commands such as 3 or 6 also end here if a frame is passed in without going
        // through runIntercoreCommand.
        spdlog::warn("dispatchIntercoreCommand: unhandled command ({})\n", id);
    }
}

}  // namespace vq::odr::renderer
