/*
 * Passes LED values from pages to the board's LED interface, adjusting some on the way, and
 * reports button states to the accessibility hub. The base delegate sends values unchanged. The
 * pmx_mk3 controller replaces ring colours with its own, and holds key values back while key
 * lights are off. It remembers both kinds of value, so a later colour or key light change can send
 * them again without the page. Writing an LED and flushing are separate steps, so a request sets
 * all its LEDs before one flush.
 */
#include "device/leds/led_hardware_controller.hpp"

#include "device/accessibility/accessibility_hub.hpp"
#include "device/leds/ring_sets.hpp"

#include <algorithm>
#include <optional>

namespace vq::odr::renderer {

void led_hardware_controller_kestrel_delegate::set_led_groups(std::span<const std::span<const led_entry>> groups)
{
    for (const auto& group : groups) {
        for (const led_entry& entry : group) {
            set_led(entry_word(entry.index, entry.value));
        }
    }
    flush(0);
}

}  // namespace vq::odr::renderer

namespace vq::odr::renderer::pmx_mk3 {

using vq::stm32mp1::pmx_mk3::led_interface;

namespace {

struct control_report {
    std::uint32_t control_id;
    accessibility_control_state state;
};

// Tests the upper bit of the two-bit level: 126 is level 2 and bright, 124 is level 0 and dim.
constexpr bool is_bright(std::uint8_t value) { return (value & 2) != 0; }

// The accessible control of a button's LED and its state for the value a
// page gives it; nothing for the LEDs without a control of their own.
std::optional<std::uint32_t> control_of_led(std::uint8_t id)
{
    // LED and control ids are separate number ranges that overlap: LED 47 is control 49, while
    // control 47 belongs to the left ring segment, LED 38. Ids up to 14 are the same in both.
    switch (id) {
    case 23: return 39;
    case 24: return 40;
    case 25: return 41;
    case ring_sets::up: return 44;
    case ring_sets::right: return 45;
    case ring_sets::down: return 46;
    case ring_sets::left: return 47;
    case 46: return 48;
    case 47: return 49;
    case 48: return 50;
    default: return id <= 14 ? std::optional<std::uint32_t>{id} : std::nullopt;
    }
}

std::optional<control_report> control_report_for(std::uint8_t id, std::uint8_t value)
{
    const auto control = control_of_led(id);
    if (!control) {
        return std::nullopt;
    }
    using enum accessibility_control_state;
    // These two have no on or off state: a light of any brightness means the button can be used.
    if (id == 11 || id == 12) {  // Page left and right
        return control_report{*control, value == 0 ? disabled : no_state};
    }
    // A dim direction segment is just part of the lit ring, so 124 counts as disabled here, where
    // another button would be reported as off.
    if (id == ring_sets::up || id == ring_sets::right || id == ring_sets::down || id == ring_sets::left) {
        return control_report{*control, is_bright(value) ? on : disabled};
    }
    return control_report{*control, value == 0 ? disabled : is_bright(value) ? on : off};
}

constexpr bool is_ring_segment(std::uint8_t id)
{
    return id >= ring_sets::first_segment && id < ring_sets::first_segment + ring_sets::segment_count;
}

}  // namespace

led_hardware_controller::led_hardware_controller(std::shared_ptr<led_interface> leds,
                                                 std::shared_ptr<accessibility_hub> hub, std::uint8_t key_count)
    : led_hardware_controller_kestrel_delegate(std::move(leds)),
      hub_(std::move(hub)),
      key_count_(std::min<std::uint8_t>(key_count, led_interface::max_keys))
{
}

// A ring value keeps its level but takes the ring colour: with colour 11, a page's 126 is stored
// as lit at level 2 and sent as 11 * 4 + 2 = 46. Other LEDs that are not keys go out as given.
void led_hardware_controller::set_led_groups(std::span<const std::span<const led_entry>> groups)
{
    for (const auto& group : groups) {
        for (const led_entry& pair : group) {
            std::uint8_t sent = pair.value;
            if (is_ring_segment(pair.index)) {
                ring_segment& segment = ring_[pair.index - ring_sets::first_segment];
                // Lit is stored apart from the level because a dim segment has level 0 and would
                // otherwise look the same as one that is off.
                segment = ring_segment{pair.value != 0, static_cast<std::uint8_t>(pair.value & 3)};
                sent = ring_value(segment);
            } else if (pair.index >= led_interface::first_key_led) {
                const std::size_t key = pair.index - led_interface::first_key_led;
                // The index is a full byte and can lie past the last remembered key. Such an LED
                // is still written, but not stored.
                if (key < key_values_.size()) {
                    key_values_[key] = pair.value;
                }
                // The page's value was stored above even when 0 is sent, so switching key lights
                // on later shows the current page.
                sent = key_lights_enabled_ ? pair.value : 0;
            }
            // The hub is given the page's value, so holding a light back or recolouring it here
            // does not alter the reported state.
            write(pair.index, sent, pair.value);
        }
    }
    flush(0);
}

void led_hardware_controller::set_ring_color(std::uint8_t color)
{
    if (color == ring_color_) {
        return;
    }
    ring_color_ = color;
    bool sent = false;
    for (std::uint8_t i = 0; i < ring_.size(); ++i) {
        // Unlit segments are off in every colour, so they need no update.
        if (ring_[i].lit) {
            const std::uint8_t value = ring_value(ring_[i]);
            write(static_cast<std::uint8_t>(ring_sets::first_segment + i), value, value);
            sent = true;
        }
    }
    // With no segment lit there is nothing to send, but the new colour is kept for the next page.
    if (sent) {
        flush(0);
    }
}

void led_hardware_controller::show_template_color(std::uint8_t color)
{
    set_ring_color(color);
    // Colour 11 gives 46. Colour 0 must give plain 0, since the formula would leave level 2
    // behind. LEDs 49 and 50 are neither ring segments nor keys, so the value passes through
    // unchanged.
    const auto value = static_cast<std::uint8_t>(color == 0 ? 0 : color * 4 + 2);
    const std::array<led_entry, 2> leds{led_entry{49, value}, led_entry{50, value}};
    set_leds(leds);
}

void led_hardware_controller::set_key_lights_enabled(bool enabled)
{
    if (enabled == key_lights_enabled_) {
        return;
    }
    key_lights_enabled_ = enabled;
    // Runs up to the key count, which the constructor caps at the size of key_values_, so the
    // index stays in range.
    for (std::uint8_t key = 0; key < key_count_; ++key) {
        set_led(entry_word(static_cast<std::uint8_t>(led_interface::first_key_led + key),
                           enabled ? key_values_[key] : 0));
    }
    flush(0);
}

std::uint8_t led_hardware_controller::ring_value(const ring_segment& segment) const
{
    // Colour 0 needs this check: a bright segment would otherwise be sent as 2 instead of off.
    if (!segment.lit || ring_color_ == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(segment.level | (ring_color_ << 2));
}

// Sends one value and reports from another, and leaves the flush to the caller. Without a hub the
// LED is still set.
void led_hardware_controller::write(std::uint8_t id, std::uint8_t sent, std::uint8_t given)
{
    set_led(entry_word(id, sent));
    if (!hub_) {
        return;
    }
    if (const auto report = control_report_for(id, given)) {
        hub_->apply_control_state(hub_->layer(), report->control_id, report->state);
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
