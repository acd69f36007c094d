/*
 * Reads button view models into plain entries that can be copied and compared without touching the
 * view models again. describeButtonRow() walks the slots and hands each to describeDualButton() or
 * describeButton(), which build their entries from the small code functions.
 */
#include "qml/accessible/button_description.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>

namespace vq::odr::renderer::accessible {

// The indicator is tested first, so a button that is also checkable still reads as an indicator
// button. For checkable ones type 0 gives 1, type 1 gives 2, and type 7 is cut to 1 and gives 2 as
// well.
std::uint8_t buttonKind(const SingleScreenButton& button)
{
    if (button.indicatorVisible()) {
        return indicator_button;
    }
    if (button.checkable()) {
        return static_cast<std::uint8_t>(1 + std::min<std::uint8_t>(button.buttonType(), 1));
    }
    return plain_button;
}

// The order of the tests decides: a disabled button gives 0 even when it is checked.
std::uint8_t buttonState(const SingleScreenButton& button)
{
    if (!button.visible()) {
        return 1;
    }
    if (!button.enabled()) {
        return 0;
    }
    if (!button.checkable() || button.indicatorVisible()) {
        return 1;
    }
    return button.checked() ? 2 : 3;
}

std::uint8_t buttonIndicator(const SingleScreenButton& button)
{
    if (!button.indicatorVisible()) {
        return 0;
    }
    return button.indicatorEnabled() ? 2 : 1;
}

pmx::accessible_button_state describeButton(const AbstractScreenButton* button)
{
    if (button == nullptr || !button->visible()) {
        return {};
    }
    pmx::accessible_button_state entry;
    entry.present = true;
    entry.text = button->text().toStdString();
    // The cast gives null for any other kind of button, which then keeps the default kind and
    // indicator.
    if (const auto* single = qobject_cast<const SingleScreenButton*>(button)) {
        entry.kind = buttonKind(*single);
        entry.state = buttonState(*single);
        entry.indicator = buttonIndicator(*single);
    } else {
        entry.state = button->enabled() ? 1 : 0;
    }
    return entry;
}

std::uint8_t leftHalfState(const DualScreenButton& button)
{
    return button.enabled() && button.leftEnabled() ? 1 : 0;
}

std::uint8_t rightHalfState(const DualScreenButton& button)
{
    return button.enabled() && button.rightEnabled() ? 1 : 0;
}

std::pair<pmx::accessible_button_state, pmx::accessible_button_state> describeDualButton(
    const DualScreenButton* button)
{
    if (button == nullptr || !button->visible()) {
        return {};
    }
    // Both halves carry the whole text; their kind tells them apart.
    const std::string text = button->text().toStdString();
    return {pmx::accessible_button_state{text, left_half, leftHalfState(*button), 0, true},
            pmx::accessible_button_state{text, right_half, rightHalfState(*button), 0, true}};
}

pmx::button_row describeButtonRow(const ButtonViewModel* row)
{
    pmx::button_row entries{};
    if (row == nullptr) {
        return entries;
    }
    // With a visible dual button at 2, entries 2 and 3 are its halves and the walk goes on at 4,
    // so a dual button at 3 is not looked at. An invisible one at 2 leaves that slot to its single
    // button, and 3 is tried next.
    for (int slot = 0; slot < ButtonViewModel::single_count;) {
        const DualScreenButton* dual = slot < ButtonViewModel::dual_count ? row->dualButton(slot) : nullptr;
        if (dual != nullptr && dual->visible()) {
            const auto at = static_cast<std::size_t>(slot);
            std::tie(entries[at], entries[at + 1]) = describeDualButton(dual);
            slot += 2;
        } else {
            entries[static_cast<std::size_t>(slot)] = describeButton(row->button(slot));
            ++slot;
        }
    }
    return entries;
}

}  // namespace vq::odr::renderer::accessible
