#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Control frames between the renderer and the coprocessor:
//
//   bytes 0-3  u32 little-endian  total frame length, the 8-byte header included
//   bytes 4-7  u32 little-endian  command number
//   then the payload; at most 1024 bytes in all.
//
// An rpmsg message holds at most 496 bytes, so a longer frame travels as
// several consecutive messages.
namespace vq::odr::renderer {

inline constexpr std::size_t control_frame_header_size = 8;
inline constexpr std::size_t control_frame_max_size = 1024;

// The length and command fields of a frame of at least 8 bytes.
std::uint32_t control_frame_length(std::span<const std::byte> frame);
std::uint32_t control_frame_command(std::span<const std::byte> frame);

// Joins the messages of a control channel into whole frames by their length
// field. A frame that lies whole in a message is handed on in place; one that
// spans messages is gathered first. A length outside 8 to 1024 cannot be a
// frame: it is logged and the rest of its message dropped, and the next
// message starts a new frame. Not thread-safe: one reader.
class control_frame_joiner {
public:
    using frame_handler = std::function<void(std::span<const std::byte> frame)>;

    // Calls `deliver` once per completed frame, in order, before returning;
    // the bytes are valid only during the call.
    void add_message(std::span<const std::byte> message, const frame_handler& deliver);

    // Bytes of an unfinished frame waiting for the next message.
    std::size_t pending() const { return partial_.size(); }

private:
    // Appends up to what the partial frame still lacks; returns the bytes used.
    std::size_t fill_partial(std::span<const std::byte> bytes);

    std::vector<std::byte> partial_;
};

}  // namespace vq::odr::renderer
