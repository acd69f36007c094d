#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

// The keyboard's held buttons: one bit for each button id 0 to 66, set while
// the button is held. Shared by the device application, its event converter
// and the client delegates. Event thread.
namespace vq::odr::renderer::pmx_mk3 {

class button_states {
public:
    static constexpr std::size_t button_count = 67;
    static constexpr std::uint32_t shift_button = 12;

    // An id outside 0 to 66 changes nothing.
    void set(std::uint32_t id, bool pressed)
    {
        if (id < button_count) {
            pressed_.set(id, pressed);
        }
    }
    // False for an id outside 0 to 66.
    bool is_pressed(std::uint32_t id) const { return id < button_count && pressed_.test(id); }
    bool is_shift_pressed() const { return pressed_.test(shift_button); }

private:
    std::bitset<button_count> pressed_;
};

}  // namespace vq::odr::renderer::pmx_mk3
