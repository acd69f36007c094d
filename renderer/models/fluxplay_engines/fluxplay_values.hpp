#pragma once

#include <boost/static_string/static_string.hpp>

#include <array>
#include <cstdint>
#include <vector>

// The value records that the Fluxplay engine settings are made of. The device
// shows the agent's texts and numbers as received and interprets none of them.
namespace vq::odr::models {

// A display text of at most 16 bytes.
using fluxplay_text = boost::static_strings::static_string<16>;

// The choices of a setting and the chosen one.
struct item_selection_list {
    std::vector<fluxplay_text> items;
    // The host may send a selection past the items; it is kept as sent. Read
    // the chosen item through selected_item(), which checks it.
    std::uint32_t selection = 0;

    friend bool operator==(const item_selection_list&, const item_selection_list&) = default;

    // The chosen item; null when the selection lies past the items.
    const fluxplay_text* selected_item() const noexcept
    {
        return selection < items.size() ? &items[selection] : nullptr;
    }
};

// A number with its allowed range; the host's values are kept as sent, also
// outside the range.
struct fluxplay_value_range {
    float min = 0.0F;
    float max = 0.0F;
    float value = 0.0F;

    friend bool operator==(const fluxplay_value_range&, const fluxplay_value_range&) = default;
};

// A key number with its allowed range.
struct fluxplay_key_range {
    std::uint8_t min = 0;
    std::uint8_t max = 0;
    std::uint8_t value = 0;

    friend bool operator==(const fluxplay_key_range&, const fluxplay_key_range&) = default;
};

struct fluxplay_softbutton_shortcut {
    fluxplay_text label;
    bool enabled = false;

    friend bool operator==(const fluxplay_softbutton_shortcut&, const fluxplay_softbutton_shortcut&) = default;
};

using fluxplay_softbutton_shortcuts = std::array<fluxplay_softbutton_shortcut, 4>;

}  // namespace vq::odr::models
