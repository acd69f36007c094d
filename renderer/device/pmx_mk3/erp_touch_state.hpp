#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Which of the eight touch-sensitive encoders are touched, and in which
// order: among the touched ones the lowest order number was touched first.
// Shared by the device application and the client delegates. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class erp_touch_state {
public:
    static constexpr std::size_t encoder_count = 8;

    // Encoder 1 to 8; any other number changes nothing.
    void touch(std::uint32_t encoder)
    {
        if (valid(encoder)) {
            order[encoder - 1] = next_order++;
            touched |= 1U << (encoder - 1);
        }
    }
    void release(std::uint32_t encoder)
    {
        if (valid(encoder)) {
            touched &= ~(1U << (encoder - 1));
            order[encoder - 1] = 0;
            if (touched == 0) {
                next_order = 1;
            }
        }
    }

    // Bit n - 1 for encoder n.
    std::uint32_t touched = 0;
    std::uint32_t next_order = 1;
    // Per encoder; 0 while not touched.
    std::array<std::uint32_t, encoder_count> order{};

private:
    static bool valid(std::uint32_t encoder) { return encoder >= 1 && encoder <= encoder_count; }
};

}  // namespace vq::odr::renderer::pmx_mk3
