/*
 * Keeps the LED values and sends the changed ones in up to three HID reports. setState and allOff
 * store through the base class and then set bits in dirty_groups_; a flush takes those bits and
 * sends a report cut from m_state for each.
 */
#include "board/leds/led_interface.hpp"

#include <algorithm>

namespace vq::stm32mp1::pmx_mk3 {
namespace {

constexpr std::uint8_t group_buttons = 0x01;
constexpr std::uint8_t group_controls = 0x02;
constexpr std::uint8_t group_keys = 0x04;

constexpr std::uint8_t group_of(std::uint32_t index)
{
    // There is no upper check here: setState asks only for indexes the base class has accepted.
    if (index <= 45) {
        return group_buttons;
    }
    return index <= 75 ? group_controls : group_keys;
}

}  // namespace

led_interface::led_interface(std::shared_ptr<hid_report_sender> sender, bool switched_on, std::uint8_t key_count)
    : led_interface_with_switch(led_count, switched_on),
      sender_(std::move(sender)),
      report_(1, 0),
      key_count_(std::min(key_count, max_keys))
{
    // Filling m_state directly marks nothing, so a plain flush right after construction sends no
    // report.
    std::fill(m_state.begin(), m_state.end(), initial_led_value);
}

bool led_interface::setState(std::uint32_t index, std::uint8_t value)
{
    if (!LEDs::setState(index, value)) {
        return false;
    }
    // Marked after the value is stored; a mark set first could be taken before the new value is
    // there.
    dirty_groups_.fetch_or(group_of(index));
    return true;
}

bool led_interface::allOff()
{
    const bool changed = LEDs::allOff();
    if (changed) {
        dirty_groups_.store(all_groups);
    }
    return changed;
}

void led_interface::flush(bool force)
{
    // Returning before the marks are taken keeps them for the time the switch goes on.
    if (!switched_on()) {
        return;
    }
    // The marks are taken even when forced, so the next plain flush does not repeat these reports.
    const std::uint8_t dirty = take_dirty_groups();
    send_groups(force ? all_groups : dirty);
}

std::uint8_t led_interface::take_dirty_groups()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    takeDirty();
    return dirty_groups_.exchange(0);
}

void led_interface::send_groups(std::uint8_t groups)
{
    if (groups & group_buttons) {
        send_group(0x80, 0, 42);
    }
    if (groups & group_controls) {
        send_group(0x81, 46, 30);
    }
    if (groups & group_keys) {
        send_group(0x82, first_key_led, key_count_);
    }
}

void led_interface::send_group(std::uint8_t report_id, std::size_t first, std::size_t count)
{
    // The id comes first, so LED n stands at n - first + 1: LED 80 is byte 5 of report 0x82.
    report_.assign(1, report_id);
    report_.insert(report_.end(), m_state.begin() + static_cast<std::ptrdiff_t>(first),
                   m_state.begin() + static_cast<std::ptrdiff_t>(first + count));
    sender_->sendHIDReport(report_);
}

}  // namespace vq::stm32mp1::pmx_mk3
