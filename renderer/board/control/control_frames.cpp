/*
 * Cuts a stream of messages into frames by the length in their first four bytes. add_message
 * delivers a frame straight from the message when it can, and otherwise gathers it in partial_
 * through fill_partial. Between calls partial_ holds less than one frame, and once it has four
 * bytes their length is known to be in range.
 */
#include "board/control/control_frames.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::odr::renderer {
namespace {

std::uint32_t read_u32le(std::span<const std::byte> bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool valid_length(std::uint32_t length)
{
    return length >= control_frame_header_size && length <= control_frame_max_size;
}

void log_bad_length(std::uint32_t length, std::size_t dropped)
{
    spdlog::error("control_frame_joiner: frame length {} out of range, {} bytes dropped", length, dropped);
}

}  // namespace

std::uint32_t control_frame_length(std::span<const std::byte> frame)
{
    return read_u32le(frame.first(4));
}

std::uint32_t control_frame_command(std::span<const std::byte> frame)
{
    return read_u32le(frame.subspan(4, 4));
}

std::size_t control_frame_joiner::fill_partial(std::span<const std::byte> bytes)
{
    // Until the length field is complete only its four bytes are wanted, after that the whole
    // frame. partial_ is never longer than this, so the subtraction below cannot wrap.
    const std::size_t wanted = partial_.size() < 4 ? 4 : control_frame_length(partial_);
    const std::size_t taken = std::min(wanted - partial_.size(), bytes.size());
    partial_.insert(partial_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

void control_frame_joiner::add_message(std::span<const std::byte> message, const frame_handler& deliver)
{
    while (!message.empty()) {
        // Needs an empty partial_, or the rest of a started frame would be read as a new one.
        if (partial_.empty() && message.size() >= 4) {
            const std::uint32_t length = control_frame_length(message);
            if (!valid_length(length)) {
                log_bad_length(length, message.size());
                return;
            }
            if (message.size() >= length) {
                deliver(message.first(length));
                message = message.subspan(length);
                continue;
            }
        }
        // With 2 bytes held and 26 arriving, this takes 2 to complete the length; the second fill
        // then takes the frame's remaining bytes.
        message = message.subspan(fill_partial(message));
        if (partial_.size() < 4) {
            continue;
        }
        const std::uint32_t length = control_frame_length(partial_);
        if (!valid_length(length)) {
            // The gathered bytes count as dropped too: 4 held and 24 left are logged as 28.
            log_bad_length(length, partial_.size() + message.size());
            partial_.clear();
            return;
        }
        message = message.subspan(fill_partial(message));
        if (partial_.size() == length) {
            deliver(partial_);
            partial_.clear();
        }
    }
}

}  // namespace vq::odr::renderer
