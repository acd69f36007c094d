/*
 * Fills the standalone MIDI page from template data. setParameterPage selects the page and spreads
 * its sixteen entries over the knobs and buttons; later single changes count only if they name
 * that page. The name, image and hide flag are independent of the pages and share one change
 * signal. The knob row and the buttons are held by QPointer, which turns null when they are
 * deleted, so the updating methods check them first.
 */
#include "viewmodels/midi/standalone_midi_view_model.hpp"

#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/utf8_text.hpp"

namespace vq::odr::renderer {

namespace {

constexpr std::size_t display_type_byte = 3;
constexpr std::size_t not_checkable_byte = 4;

}  // namespace

StandaloneMIDIViewModel::StandaloneMIDIViewModel(QObject* parent)
    : AbstractPageViewModel(parent), parameters_(new ErpRowModel(this)),
      pageButtons_(new PageButtonViewModel(new ButtonViewModel, nullptr, this))
{
    // Each knob gets its MIDI value object once and stays hidden until a page brings a control for
    // it. setKnob later updates that same object instead of replacing it.
    for (int index = 0; index < controls_per_kind; ++index) {
        ErpParameter& knob = *parameters_->parameter(index);
        knob.setValue(new MidiERPParameterValue(this), true);
        knob.setVisible(false);
    }
    // The row's signals are passed on, so listeners need to know only this page.
    connect(parameters_, &ErpRowModel::currentPageChanged, this, &StandaloneMIDIViewModel::currentPageChanged);
    connect(parameters_, &ErpRowModel::numPagesChanged, this, &StandaloneMIDIViewModel::numPagesChanged);
}

bool StandaloneMIDIViewModel::setName(std::string_view name)
{
    const QString text = from_utf8(name);
    if (text == name_) {
        return false;
    }
    name_ = text;
    // One signal covers three properties, so a new name also makes QML read the image and the hide
    // flag again.
    emit templateChanged();
    return true;
}

bool StandaloneMIDIViewModel::setImageData(std::string_view image)
{
    // Shares the comparison and the signal with the property that QML writes.
    return setImageDataText(from_utf8(image));
}

bool StandaloneMIDIViewModel::setImageDataText(const QString& image)
{
    if (image == imageData_) {
        return false;
    }
    imageData_ = image;
    emit templateChanged();
    return true;
}

bool StandaloneMIDIViewModel::setHideName(bool hide)
{
    if (hide == hideName_) {
        return false;
    }
    hideName_ = hide;
    emit templateChanged();
    return true;
}

void StandaloneMIDIViewModel::setNumPages(int count)
{
    if (parameters_) {
        parameters_->setNumPages(count);
    }
}

void StandaloneMIDIViewModel::setParameterPage(const MidiPageControls& controls, int page)
{
    // The page is selected before the controls are filled in, so that isShown already answers for
    // the new page.
    if (parameters_) {
        parameters_->setCurrentPage(page);
    }
    for (int index = 0; index < controls_per_kind; ++index) {
        // Buttons come first in the array: for index 3 the knob is entry 11 and the button entry
        // 3.
        setKnob(index, controls[static_cast<std::size_t>(controls_per_kind + index)]);
        setButton(index, controls[static_cast<std::size_t>(index)]);
    }
}

bool StandaloneMIDIViewModel::isShown(int page) const
{
    return parameters_ && parameters_->currentPage() == page;
}

void StandaloneMIDIViewModel::setKnobMidiValue(int value, int page, int knob)
{
    // A value for another page is dropped, not stored for later; that page gets its values from
    // its own setParameterPage call.
    if (!isShown(page) || knob < 0 || knob >= controls_per_kind) {
        return;
    }
    // The cast gives null for another kind of value object, and the knob then stays as it is.
    if (auto* midi = qobject_cast<MidiERPParameterValue*>(parameters_->parameter(knob)->value())) {
        midi->setMidiValue(value);
    }
}

void StandaloneMIDIViewModel::setPageButtonChecked(bool checked, int page, int button)
{
    if (!isShown(page) || button < 0 || button >= controls_per_kind || !pageButtons_) {
        return;
    }
    if (ButtonViewModel* row = pageButtons_->defaultState()) {
        row->setButtonChecked(button, checked);
    }
}

void StandaloneMIDIViewModel::setKnob(int index, const std::optional<MidiPageControl>& control)
{
    if (!parameters_) {
        return;
    }
    ErpParameter& knob = *parameters_->parameter(index);
    if (!control) {
        // Only the visibility changes; the name and value of the last control remain behind the
        // hidden knob.
        knob.setVisible(false);
        return;
    }
    knob.setVisible(true);
    knob.setName(from_utf8(control->label));
    if (auto* midi = qobject_cast<MidiERPParameterValue*>(knob.value())) {
        midi->setParameter(control->state, control->definition[display_type_byte]);
    }
}

void StandaloneMIDIViewModel::setButton(int index, const std::optional<MidiPageControl>& control)
{
    ButtonViewModel* row = pageButtons_ ? pageButtons_->defaultState() : nullptr;
    if (row == nullptr) {
        return;
    }
    if (!control) {
        row->setButtonVisible(index, false);
        return;
    }
    // Byte 4 is a negative flag: 0 makes the button checkable, 1 does not.
    row->setButtonState(index, from_utf8(control->label), true, true, control->definition[not_checkable_byte] == 0);
    // Must follow setButtonState, because a button that is not checkable stays unchecked. In the
    // other order, a button that has just become checkable would miss its pressed state. Every
    // state other than 0 counts as pressed.
    row->setButtonChecked(index, control->state != 0);
}

}  // namespace vq::odr::renderer
