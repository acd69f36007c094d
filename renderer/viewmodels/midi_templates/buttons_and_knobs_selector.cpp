/*
 * Keeps a copy of the template's pages and of the view state, and turns the page in view into
 * label strings for QML. Both setters store the new data first and go on to showLabels when the
 * labels may differ. Each label then passes through setLabel, where it is compared, stored and
 * announced. Signals go out after the value they report is in place, so a handler that reads back
 * gets the new one.
 */
#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {
namespace {

using Changed = void (ButtonsAndKnobsSelector::*)();

// Indexed by position, so entry 0 has to be the signal of knob 1; setLabel relies on the same
// order in both tables.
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

template <typename Control>
QString label_of(const std::optional<Control>& control)
{
    return control ? QString::fromStdString(control->label) : QString();
}

}  // namespace

QString ButtonsAndKnobsSelector::currentItemText() const
{
    if (state_.control < 1 || state_.control > controlCount) {
        spdlog::error("Addressing label with out-of-bound index");
        return {};
    }
    const auto position = static_cast<std::size_t>(state_.control - 1);
    return currentRow() == Knobs ? knobs_[position] : buttons_[position];
}

void ButtonsAndKnobsSelector::setPages(const Pages& pages)
{
    if (pages == pages_) {
        return;
    }
    pages_ = pages;
    showLabels();
}

void ButtonsAndKnobsSelector::setViewState(const buttons_and_knobs_view_state& state)
{
    if (state == state_) {
        return;
    }
    // Changes confined to other fields, such as the delete question, skip the labels.
    const bool sameLabels = state.layer == state_.layer && state.control == state_.control &&
                            state.template_page == state_.template_page &&
                            state.template_page_count == state_.template_page_count;
    state_ = state;
    // On a page change the labels are still those of the previous page here; they follow below
    // with signals of their own.
    emit viewStateModelChanged();
    if (!sameLabels) {
        showLabels();
    }
}

void ButtonsAndKnobsSelector::showLabels()
{
    // Also taken when there are no pages at all, so the labels of a removed page don't linger.
    if (state_.template_page >= pages_.size()) {
        for (std::size_t position = 0; position < controlCount; ++position) {
            setLabel(Buttons, position, {});
        }
        for (std::size_t position = 0; position < controlCount; ++position) {
            setLabel(Knobs, position, {});
        }
        return;
    }
    const midi_mappings::midi_template_page& page = pages_[state_.template_page];
    for (std::size_t position = 0; position < controlCount; ++position) {
        setLabel(Knobs, position, label_of(page.knobs[position]));
    }
    for (std::size_t position = 0; position < controlCount; ++position) {
        setLabel(Buttons, position, page.buttons ? label_of((*page.buttons)[position]) : QString());
    }
}

void ButtonsAndKnobsSelector::setLabel(CurrentLayer layer, std::size_t position, const QString& label)
{
    QString& shown = layer == Knobs ? knobs_[position] : buttons_[position];
    if (shown == label) {
        return;
    }
    shown = label;
    // The subscript binds before ->*, so this picks the table by layer, takes the signal at the
    // position and emits it.
    emit(this->*(layer == Knobs ? knob_signals : button_signals)[position])();
    // Columns count from 1 and positions from 0: position 2 is column 3.
    if (currentRow() == layer && static_cast<std::size_t>(state_.control) == position + 1) {
        emit currentItemTextChanged();
    }
}

}  // namespace vq::odr::renderer
