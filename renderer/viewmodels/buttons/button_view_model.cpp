#include "viewmodels/buttons/button_view_model.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {
namespace {

using row_signal = void (ButtonViewModel::*)();

constexpr std::array<row_signal, ButtonViewModel::single_count> single_signals{
    &ButtonViewModel::button0Changed, &ButtonViewModel::button1Changed, &ButtonViewModel::button2Changed,
    &ButtonViewModel::button3Changed, &ButtonViewModel::button4Changed, &ButtonViewModel::button5Changed,
    &ButtonViewModel::button6Changed, &ButtonViewModel::button7Changed};
constexpr std::array<row_signal, ButtonViewModel::dual_count> dual_signals{
    &ButtonViewModel::dualButton0Changed, &ButtonViewModel::dualButton1Changed,
    &ButtonViewModel::dualButton2Changed, &ButtonViewModel::dualButton3Changed,
    &ButtonViewModel::dualButton4Changed, &ButtonViewModel::dualButton5Changed,
    &ButtonViewModel::dualButton6Changed};

}  // namespace

ButtonViewModel::ButtonViewModel(QObject* parent) : QObject(parent)
{
    for (auto& button : singles_) {
        button = new SingleScreenButton(this);
    }
    for (auto& button : duals_) {
        button = new DualScreenButton(this);
    }
}

SingleScreenButton* ButtonViewModel::button(int index) const
{
    return index >= 0 && index < single_count ? singles_[static_cast<std::size_t>(index)].data() : nullptr;
}

DualScreenButton* ButtonViewModel::dualButton(int index) const
{
    return index >= 0 && index < dual_count ? duals_[static_cast<std::size_t>(index)].data() : nullptr;
}

SingleScreenButton* ButtonViewModel::single(int index, const char* operation) const
{
    if (index < 0 || index >= single_count) {
        spdlog::warn("ButtonViewModel::{}: button index {} outside 0-7", operation, index);
        return nullptr;
    }
    return singles_[static_cast<std::size_t>(index)];
}

DualScreenButton* ButtonViewModel::dual(int index, const char* operation) const
{
    if (index < 0 || index >= dual_count) {
        spdlog::warn("ButtonViewModel::{}: dual button index {} outside 0-6", operation, index);
        return nullptr;
    }
    return duals_[static_cast<std::size_t>(index)];
}

void ButtonViewModel::setButtonText(int index, const QString& text)
{
    if (auto* button = single(index, "setButtonText")) {
        button->setText(text);
    }
}

void ButtonViewModel::setButtonVisible(int index, bool visible)
{
    if (auto* button = single(index, "setButtonVisible")) {
        button->setVisible(visible);
    }
}

void ButtonViewModel::setButtonEnabled(int index, bool enabled)
{
    if (auto* button = single(index, "setButtonEnabled")) {
        button->setEnabled(enabled);
    }
}

void ButtonViewModel::setButtonCheckable(int index, bool checkable)
{
    if (auto* button = single(index, "setButtonCheckable")) {
        button->setCheckable(checkable);
    }
}

void ButtonViewModel::setButtonChecked(int index, bool checked)
{
    if (auto* button = single(index, "setButtonChecked")) {
        button->setChecked(checked);
    }
}

void ButtonViewModel::setButtonType(int index, std::uint8_t type)
{
    if (auto* button = single(index, "setButtonType")) {
        button->setButtonType(type);
    }
}

void ButtonViewModel::setButtonIndicatorVisible(int index, bool visible)
{
    if (auto* button = single(index, "setButtonIndicatorVisible")) {
        button->setIndicatorVisible(visible);
    }
}

void ButtonViewModel::setButtonIndicatorEnabled(int index, bool enabled)
{
    if (auto* button = single(index, "setButtonIndicatorEnabled")) {
        button->setIndicatorEnabled(enabled);
    }
}

void ButtonViewModel::setButtonIndicatorHighlighted(int index, bool highlighted)
{
    if (auto* button = single(index, "setButtonIndicatorHighlighted")) {
        button->setIndicatorHighlighted(highlighted);
    }
}

void ButtonViewModel::setButtonState(int index, const QString& text, bool visible, bool enabled, bool checkable)
{
    if (auto* button = single(index, "setButtonState")) {
        button->setText(text);
        button->setVisible(visible);
        button->setEnabled(enabled);
        button->setCheckable(checkable);
    }
}

void ButtonViewModel::setButton(int index, SingleScreenButton* button, bool keepOld)
{
    auto* current = single(index, "setButton");
    if (!current && (index < 0 || index >= single_count)) {
        return;
    }
    if (button == current) {
        return;
    }
    if (!button) {
        current->reset();
        return;
    }
    if (current && !keepOld) {
        current->deleteLater();
    }
    singles_[static_cast<std::size_t>(index)] = button;
    emit(this->*single_signals[static_cast<std::size_t>(index)])();
}

void ButtonViewModel::setDualButtonText(int index, const QString& text)
{
    if (auto* button = dual(index, "setDualButtonText")) {
        button->setText(text);
    }
}

void ButtonViewModel::setDualButtonVisible(int index, bool visible)
{
    if (auto* button = dual(index, "setDualButtonVisible")) {
        button->setVisible(visible);
    }
}

void ButtonViewModel::setDualButtonLeftEnabled(int index, bool enabled)
{
    if (auto* button = dual(index, "setDualButtonLeftEnabled")) {
        button->setLeftEnabled(enabled);
    }
}

void ButtonViewModel::setDualButtonRightEnabled(int index, bool enabled)
{
    if (auto* button = dual(index, "setDualButtonRightEnabled")) {
        button->setRightEnabled(enabled);
    }
}

void ButtonViewModel::setDualButtonState(int index, const QString& text, bool visible, bool leftEnabled,
                                         bool rightEnabled)
{
    if (auto* button = dual(index, "setDualButtonState")) {
        button->setText(text);
        button->setVisible(visible);
        button->setEnabled(leftEnabled || rightEnabled);
        button->setLeftEnabled(leftEnabled);
        button->setRightEnabled(rightEnabled);
    }
}

void ButtonViewModel::setDualButton(int index, DualScreenButton* button)
{
    auto* current = dual(index, "setDualButton");
    if (!current && (index < 0 || index >= dual_count)) {
        return;
    }
    if (button == current) {
        return;
    }
    if (!button) {
        current->reset();
        return;
    }
    if (current) {
        current->deleteLater();
    }
    duals_[static_cast<std::size_t>(index)] = button;
    emit(this->*dual_signals[static_cast<std::size_t>(index)])();
}

void ButtonViewModel::setDownStates(std::uint32_t mask)
{
    const std::uint32_t changed = pressed_ ^ mask;
    pressed_ = mask;
    for (int i = 0; i < single_count; ++i) {
        if ((changed & (1U << i)) != 0) {
            pressedChanged(i, (mask & (1U << i)) != 0);
        }
    }
}

void ButtonViewModel::pressedChanged(int index, bool pressed)
{
    if (auto* button = singles_[static_cast<std::size_t>(index)].data(); button && button->visible() && button->enabled()) {
        button->setDown(pressed);
    }
    if (index > 0) {
        // Dual button index - 1 has its right half over this display button.
        auto* left = duals_[static_cast<std::size_t>(index - 1)].data();
        if (left && left->visible() && left->enabled() && left->rightEnabled()) {
            left->setRightDown(pressed);
        }
    }
    if (index < dual_count) {
        auto* right = duals_[static_cast<std::size_t>(index)].data();
        if (right && right->visible() && right->enabled() && right->leftEnabled()) {
            right->setLeftDown(pressed);
        }
    }
}

void ButtonViewModel::resetAllButtons()
{
    for (auto& button : singles_) {
        if (button) {
            button->reset();
        }
    }
    for (auto& button : duals_) {
        if (button) {
            button->reset();
        }
    }
}

void ButtonViewModel::toggleFlashState()
{
    flashState_ = !flashState_;
    emit flashStateChanged();
}

PageButtonViewModel::PageButtonViewModel(ButtonViewModel* defaultState, ButtonViewModel* shiftState,
                                         QObject* parent)
    : QObject(parent)
{
    setDefaultState(defaultState);
    setShiftState(shiftState);
}

void PageButtonViewModel::setDefaultState(ButtonViewModel* row)
{
    replace(defaultState_, row);
    emit defaultStateChanged();
}

void PageButtonViewModel::setShiftState(ButtonViewModel* row)
{
    replace(shiftState_, row);
    emit shiftStateChanged();
}

void PageButtonViewModel::replace(QPointer<ButtonViewModel>& held, ButtonViewModel* row)
{
    ButtonViewModel* previous = held;
    held = row;
    if (row && !row->parent()) {
        row->setParent(this);
    }
    if (previous && previous != row && previous->parent() == this) {
        previous->deleteLater();
    }
}

void PageButtonViewModel::clearDownStates()
{
    if (defaultState_) {
        defaultState_->setDownStates(0);
    }
    if (shiftState_) {
        shiftState_->setDownStates(0);
    }
}

}  // namespace vq::odr::renderer
