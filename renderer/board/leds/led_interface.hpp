#pragma once

#include "board/hid/hid_seams.hpp"
#include "kestrel2/controller/leds.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vq::odr::kestrel {

// LEDs whose output can be held back: while the switch is off, changes are
// kept but nothing is sent. The switch goes on once and stays on.
class led_interface_with_switch : public VQ::Kestrel2::Interfaces::LEDs {
public:
    led_interface_with_switch(std::size_t count, bool switched_on) : LEDs(count), switch_(switched_on) {}

    // Turns the output on and sends what changed meanwhile; nothing when already on.
    void switch_on()
    {
        if (!switch_) {
            switch_ = true;
            flush(true);
        }
    }
    bool switched_on() const { return switch_; }

private:
    bool switch_;
};

}  // namespace vq::odr::kestrel

// The keyboard's LEDs driven by the renderer: 164 bytes, one per LED, each
// colour code × 4 + brightness. They leave in three HID output reports:
//
//   LEDs 0-45    report 0x80, LED bytes 0-41 (42 bytes; 42-45 only mark it)
//   LEDs 46-75   report 0x81, LED bytes 46-75
//   LEDs 76-163  report 0x82, one byte per key of the model
//
// A change marks its report dirty; a flush sends the dirty reports (all three
// when forced). Used on the Event thread; the dirty marks are atomic, so a
// mark set while reports are being sent is kept for the next send.
namespace vq::stm32mp1::pmx_mk3 {

class alignas(64) led_interface : public vq::odr::kestrel::led_interface_with_switch {
public:
    static constexpr std::size_t led_count = 164;
    static constexpr std::size_t first_key_led = 76;
    static constexpr std::uint8_t max_keys = led_count - first_key_led;  // 88
    static constexpr std::uint8_t initial_led_value = 0x7C;             // white, off

    // A key count above 88 (the unknown model's 255) is taken as 88: the
    // key report never reaches past the LED bytes.
    led_interface(std::shared_ptr<hid_report_sender> sender, bool switched_on, std::uint8_t key_count);

    bool setState(std::uint32_t index, std::uint8_t value) override;
    bool allOff() override;
    void flush(bool force) override;

    std::uint8_t key_count() const { return key_count_; }
    // Marks all three reports changed, so that the next send carries every
    // LED (the rate-limited variant's forced flush sends only what changed).
    void mark_all_changed() { dirty_groups_.store(all_groups); }

protected:
    static constexpr std::uint8_t all_groups = 0x07;

    // Takes (reads and clears) the dirty marks.
    std::uint8_t take_dirty_groups();
    // Sends the reports of `groups`, in the order 0x80, 0x81, 0x82.
    void send_groups(std::uint8_t groups);

private:
    void send_group(std::uint8_t report_id, std::size_t first, std::size_t count);

    std::shared_ptr<hid_report_sender> sender_;
    std::vector<std::uint8_t> report_;
    std::uint8_t key_count_;
    alignas(64) std::atomic<std::uint8_t> dirty_groups_{0};
};

}  // namespace vq::stm32mp1::pmx_mk3
