#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// The state of the hardware around the screen as the screen shows it: which
// encoders are touched, which display buttons are held and whether Shift is
// held. Shared by the device application and its delegates; its one
// observer hears each change. Event thread.
namespace vq::odr::renderer::pmx {

class global_display_parts_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        // Bit n: encoder n (0 to 7) touched.
        virtual void erp_touch_states_changed(const std::uint32_t& touched) = 0;
        // Bit n: display button n (0 to 7) held.
        virtual void button_states_changed(const std::uint32_t& held) = 0;
        virtual void shift_pressed_changed(bool pressed) = 0;
    };

    // Replaces the observer; null leaves the model unobserved.
    void set_observer(std::shared_ptr<observer> watcher) { observer_ = std::move(watcher); }

    // Each notifies the observer when the value changes.
    void set_erp_touch_states(std::uint32_t touched)
    {
        if (std::exchange(touched_, touched) != touched && observer_) {
            observer_->erp_touch_states_changed(touched_);
        }
    }
    void set_button_states(std::uint32_t held)
    {
        if (std::exchange(held_, held) != held && observer_) {
            observer_->button_states_changed(held_);
        }
    }
    void set_shift_pressed(bool pressed)
    {
        if (std::exchange(shiftPressed_, pressed) != pressed && observer_) {
            observer_->shift_pressed_changed(shiftPressed_);
        }
    }

    std::uint32_t erp_touch_states() const { return touched_; }
    std::uint32_t button_states() const { return held_; }
    bool shift_pressed() const { return shiftPressed_; }

private:
    std::uint32_t touched_ = 0;
    std::uint32_t held_ = 0;
    bool shiftPressed_ = false;
    std::shared_ptr<observer> observer_;
};

}  // namespace vq::odr::renderer::pmx
