#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {
namespace {

using Changed = void (ButtonsAndKnobsSelector::*)();

constexpr std::array<Changed, ButtonsAndKnobsSelector::controlCount> knob_signals{
    &ButtonsAndKnobsSelector::knob1Changed, &ButtonsAndKnobsSelector::knob2Changed,
    &ButtonsAndKnobsSelector::knob3Changed, &ButtonsAndKnobsSelector::knob4Changed,
    &ButtonsAndKnobsSelector::knob5Changed, &ButtonsAndKnobsSelector::knob6Changed,
    &ButtonsAndKnobsSelector::knob7Changed, &ButtonsAndKnobsSelector::knob8Changed};

constexpr std::array<Changed, ButtonsAndKnobsSelector::controlCount> button_signals{
    &ButtonsAndKnobsSelector::button1Changed, &ButtonsAndKnobsSelector::button2Changed,
    &ButtonsAndKnobsSelector::button3Changed, &ButtonsAndKnobsSelector::button4Changed,
    &ButtonsAndKnobsSelector::button5Changed, &ButtonsAndKnobsSelector::button6Changed,
    &ButtonsAndKnobsSelector::button7Changed, &ButtonsAndKnobsSelector::button8Changed};

bool is_control(int control)
{
    return control >= 1 && control <= ButtonsAndKnobsSelector::controlCount;
}

}  // namespace

void ButtonsAndKnobsSelector::setKnobLabel(int control, const QString& label)
{
    if (!is_control(control) || knobs_[control - 1] == label) {
        return;
    }
    knobs_[control - 1] = label;
    emit(this->*knob_signals[control - 1])();
    if (currentRow_ == Knobs && currentColumn_ == control) {
        emit currentItemTextChanged();
    }
}

void ButtonsAndKnobsSelector::setButtonLabel(int control, const QString& label)
{
    if (!is_control(control) || buttons_[control - 1] == label) {
        return;
    }
    buttons_[control - 1] = label;
    emit(this->*button_signals[control - 1])();
    if (currentRow_ == Buttons && currentColumn_ == control) {
        emit currentItemTextChanged();
    }
}

QString ButtonsAndKnobsSelector::currentItemText() const
{
    if (!is_control(currentColumn_)) {
        spdlog::error("Addressing label with out-of-bound index");
        return {};
    }
    const auto position = static_cast<std::size_t>(currentColumn_ - 1);
    return currentRow_ == Knobs ? knobs_[position] : buttons_[position];
}

void ButtonsAndKnobsSelector::setCurrent(int row, int column)
{
    if (row == currentRow_ && column == currentColumn_) {
        return;
    }
    currentRow_ = row;
    currentColumn_ = column;
    emit viewStateModelChanged();
    emit currentItemTextChanged();
}

}  // namespace vq::odr::renderer
