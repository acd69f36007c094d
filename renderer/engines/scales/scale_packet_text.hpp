#pragma once

#include "base/midi/universal_packet.hpp"

#include <fmt/format.h>

// The text the scale engines' log lines give a packet: channel-voice values
// as fractions of their full scale ("Note On: note 60, velocity 0.5"), any
// other packet as its words in hexadecimal.
namespace vq::odr::renderer {

struct scale_packet_text {
    const midi::universal_packet& packet;
};

void format_scale_packet(fmt::memory_buffer& out, const midi::universal_packet& packet);

}  // namespace vq::odr::renderer

template <>
struct fmt::formatter<vq::odr::renderer::scale_packet_text> : fmt::formatter<fmt::string_view> {
    template <class FormatContext>
    auto format(const vq::odr::renderer::scale_packet_text& text, FormatContext& context) const
        -> decltype(context.out())
    {
        fmt::memory_buffer out;
        vq::odr::renderer::format_scale_packet(out, text.packet);
        return fmt::formatter<fmt::string_view>::format(fmt::string_view{out.data(), out.size()}, context);
    }
};
