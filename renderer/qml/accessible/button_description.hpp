#pragma once

#include "device/accessibility/display_parts.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/buttons/screen_buttons.hpp"

#include <cstdint>
#include <utility>

// What the screen reader knows of the display buttons, read from their view
// models. An entry that is not `present` stands for a missing or invisible
// button. GUI thread.
namespace vq::odr::renderer::accessible {

// The codes of an entry's kind.
inline constexpr std::uint8_t plain_button = 0;
inline constexpr std::uint8_t left_half = 3;
inline constexpr std::uint8_t right_half = 4;
inline constexpr std::uint8_t indicator_button = 5;

// A checkable button is 1 + its type; the pages set types 0 and 1, and a
// larger type is taken as 1 so that it never reads as a dual-button half or
// an indicator button.
std::uint8_t buttonKind(const SingleScreenButton& button);
// 0 disabled, 1 pressable (not checkable, or with an indicator, or
// invisible), 2 checked, 3 not checked.
std::uint8_t buttonState(const SingleScreenButton& button);
// 0 no indicator, 1 shown and off, 2 shown and on.
std::uint8_t buttonIndicator(const SingleScreenButton& button);

// Any display button: a button that is not a single one has only its text
// and whether it is enabled.
pmx::accessible_button_state describeButton(const AbstractScreenButton* button);

// A half is pressable when the whole button and the half are enabled.
std::uint8_t leftHalfState(const DualScreenButton& button);
std::uint8_t rightHalfState(const DualScreenButton& button);
// Left and right half, both absent for a missing or invisible button.
std::pair<pmx::accessible_button_state, pmx::accessible_button_state> describeDualButton(
    const DualScreenButton* button);

// The row from slot 0 up: a visible dual button takes its two slots, the
// walk going on behind it; every other slot is its single button. A missing
// row gives eight absent entries.
pmx::button_row describeButtonRow(const ButtonViewModel* row);

}  // namespace vq::odr::renderer::accessible
