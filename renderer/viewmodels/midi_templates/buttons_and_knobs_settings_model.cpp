/*
 * Drives the editor tab from two inputs, the view state and the template's pages. Each setter
 * drops identical input, hands the new data to the selector, and then refreshes in a fixed order:
 * whether the control is assigned, the display buttons that depend on it, and the encoder rows.
 * This model reads the pages back from the selector instead of keeping its own copy, while the
 * view state is held in both. The screen button follows the selector's signals.
 */
#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"

#include "viewmodels/midi_templates/buttons_and_knobs_rows.hpp"

namespace vq::odr::renderer {
namespace {

// Positions on the display buttons. The first five constants belong to the plain set and the last
// three to the Shift set, so 5 is Reset or, with Shift, Add. The pages button sits at 2 in both.
constexpr int tabs_button = 0;
constexpr int pages_button = 2;
constexpr int reset_button = 5;
constexpr int rename_button = 6;
constexpr int done_button = 7;
constexpr int add_button = 5;
constexpr int duplicate_button = 6;
constexpr int delete_button = 7;

// The joycoder's push and its four directions.
const LinkedControls item_linked_controls{LinkedControl{5, -1}, LinkedControl{5, 1}, LinkedControl{6, -1},
                                          LinkedControl{6, 1}, LinkedControl{4, 0}};

}  // namespace

// Members are initialised in the order the class declares them, which puts both button sets before
// the row model that takes them.
ButtonsAndKnobsSettingsModel::ButtonsAndKnobsSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent),
      defaultButtons_(new ButtonViewModel),
      shiftButtons_(new ButtonViewModel),
      buttonRow_(new PageButtonViewModel(defaultButtons_, shiftButtons_, this)),
      dialog_(new Dialog(this)),
      screenModel_(new ScreenViewModel(this)),
      itemButton_(new SingleScreenButton(this))
{
    // The rows have to exist before the build functions below dereference them.
    for (auto& row : rows_) {
        row = new ErpRowModel(this);
    }
    buildButtons();
    buttons_and_knobs_rows::build_button_midi_row(*rows_[ButtonMidiRow]);
    buttons_and_knobs_rows::build_button_colour_row(*rows_[ButtonColourRow]);
    buttons_and_knobs_rows::build_knob_row(*rows_[KnobRow]);
    dialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Delete"));
    screenModel_->setButtonLinkedControls(item_linked_controls);
    itemButton_->setCheckable(true);
    itemButton_->setChecked(true);
    itemButton_->setVisible(true);
    updateItemButton();
    screenModel_->setButton(itemButton_, false);
    // Both signals are needed: the text signal fires when the current label changes, but moving to
    // another control on the same page announces just the view state.
    connect(&selector_, &ButtonsAndKnobsSelector::currentItemTextChanged, this,
            &ButtonsAndKnobsSettingsModel::updateItemButton);
    connect(&selector_, &ButtonsAndKnobsSelector::viewStateModelChanged, this,
            &ButtonsAndKnobsSettingsModel::updateItemButton);
}

// Property pages 0 and 1 of a button index rows_ directly, so ButtonMidiRow and ButtonColourRow
// have to stay the first two entries of Row.
ErpRowModel* ButtonsAndKnobsSettingsModel::erpRows() const
{
    if (state_.property_page >= 2) {
        return nullptr;
    }
    return state_.layer != ButtonsAndKnobsSelector::Buttons ? rows_[KnobRow] : rows_[state_.property_page];
}

void ButtonsAndKnobsSettingsModel::setViewState(const buttons_and_knobs_view_state& state)
{
    if (state == state_) {
        return;
    }
    selector_.setViewState(state);
    // The old state is kept for the comparisons below, and the new one is stored before this
    // model's signals, so that a handler calling erpRows gets the new row.
    const buttons_and_knobs_view_state old = state_;
    state_ = state;
    emit viewStateModelChanged();
    if (old.layer != state.layer || old.property_page != state.property_page) {
        emit erpRowModelChanged();
    }
    if (dialog_ && old.delete_dialog != state.delete_dialog) {
        if (state.delete_dialog) {
            dialog_->setScreenText(QStringLiteral("Delete \"Page %1\"?").arg(state.template_page + 1),
                                   QStringLiteral("You can't undo this action."));
        }
        dialog_->setShowing(state.delete_dialog);
    }
    if (old.layer != state.layer || old.control != state.control || old.template_page != state.template_page ||
        old.template_page_count != state.template_page_count) {
        updateControlAssigned();
    }
    // Closing the question is itself a change of state, so the call that closes it gets past this
    // point and brings the buttons and rows up to date.
    if (state.delete_dialog) {
        return;
    }
    updateButtons();
    refreshRows();
}

void ButtonsAndKnobsSettingsModel::setTemplate(const midi_mappings::midi_template& edited)
{
    if (edited.pages == selector_.pages()) {
        return;
    }
    // The steps below read the pages through the selector, so it has to have them first.
    selector_.setPages(edited.pages);
    updateControlAssigned();
    updateButtons();
    refreshRows();
}

// Null past the last page. The pointer leads into the selector's pages and holds until they are
// next replaced.
const midi_mappings::midi_template_page* ButtonsAndKnobsSettingsModel::currentPage() const
{
    const Pages& pages = selector_.pages();
    return state_.template_page < pages.size() ? &pages[state_.template_page] : nullptr;
}

void ButtonsAndKnobsSettingsModel::updateControlAssigned()
{
    const midi_mappings::midi_template_page* page = currentPage();
    // For control 0 the unsigned subtraction wraps to a huge number; the check for at least 1
    // keeps it from being used as an index.
    const std::size_t control = state_.control - 1U;
    bool assigned = false;
    if (page != nullptr && state_.control >= 1 && control < midi_mappings::controls_per_page) {
        assigned = state_.layer != ButtonsAndKnobsSelector::Buttons
                       ? page->knobs[control].has_value()
                       : page->buttons && (*page->buttons)[control].has_value();
    }
    controlAssigned_ = assigned;
}

void ButtonsAndKnobsSettingsModel::refreshRows()
{
    // With no pages the rows keep what they last showed.
    if (selector_.pages().empty() || !rows_[ButtonMidiRow] || !rows_[ButtonColourRow] || !rows_[KnobRow]) {
        return;
    }
    const midi_mappings::midi_template_page* page = currentPage();
    const std::size_t control = state_.control - 1U;
    const bool exists = page != nullptr && state_.control >= 1 && control < midi_mappings::controls_per_page;
    if (state_.layer != ButtonsAndKnobsSelector::Buttons) {
        // The conditional yields a copy, kept alive by the reference to the end of this block, so
        // the pointer given to show_knob is good for that call alone.
        const auto& knob = exists ? page->knobs[control] : std::nullopt;
        buttons_and_knobs_rows::show_knob(*rows_[KnobRow], knob ? &*knob : nullptr);
        return;
    }
    const midi_mappings::midi_template_button* button = nullptr;
    if (exists && page->buttons && (*page->buttons)[control]) {
        button = &*(*page->buttons)[control];
    }
    buttons_and_knobs_rows::show_button(*rows_[ButtonMidiRow], *rows_[ButtonColourRow], button, shownButtonType_);
}

void ButtonsAndKnobsSettingsModel::buildButtons()
{
    defaultButtons_->setDualButtonState(tabs_button, QStringLiteral("Buttons & Knobs"), true, false, true);
    defaultButtons_->setButtonState(reset_button, QStringLiteral("Reset"), true, false, false);
    defaultButtons_->setButtonState(rename_button, QStringLiteral("Rename"), true, false, false);
    defaultButtons_->setButtonState(done_button, QStringLiteral("Done"), true, true, false);
    shiftButtons_->setButtonState(add_button, QStringLiteral("Add"), true, true, false);
    shiftButtons_->setButtonState(duplicate_button, QStringLiteral("Duplicate"), true, true, false);
    shiftButtons_->setButtonState(delete_button, QStringLiteral("Delete"), true, false, false);
    updateButtons();
}

void ButtonsAndKnobsSettingsModel::updateButtons()
{
    if (!buttonRow_ || !buttonRow_->defaultState() || !buttonRow_->shiftState()) {
        return;
    }
    // With template_page 1 of 3 pages, page is 2 and there are pages both ways; on the last page 3
    // < 3 is false, so later is off.
    const int page = state_.template_page + 1;
    const int count = static_cast<int>(selector_.pages().size());
    const bool earlier = state_.template_page != 0;
    const bool later = page < count;
    defaultButtons_->setDualButtonState(pages_button, QStringLiteral("Page %1").arg(page), true, earlier, later);
    defaultButtons_->setButtonEnabled(reset_button, controlAssigned_);
    defaultButtons_->setButtonEnabled(rename_button, controlAssigned_);
    const QString move = state_.moved_from ? QStringLiteral("Moved from %1 to %2").arg(*state_.moved_from).arg(page)
                                           : QStringLiteral("Move");
    shiftButtons_->setDualButtonState(pages_button, move, true, earlier, later);
    // Add and Duplicate stop at max_pages, and Delete needs more than one page, so a sole page
    // can't be deleted from here.
    const bool room = count < static_cast<int>(midi_mappings::max_pages);
    shiftButtons_->setButtonEnabled(add_button, room);
    shiftButtons_->setButtonEnabled(duplicate_button, room);
    shiftButtons_->setButtonEnabled(delete_button, count > 1);
}

void ButtonsAndKnobsSettingsModel::updateItemButton()
{
    if (!itemButton_) {
        return;
    }
    const QString label = selector_.currentItemText();
    const QString kind = selector_.currentRow() == ButtonsAndKnobsSelector::Knobs ? QStringLiteral("Knob %1 ")
                                                                                  : QStringLiteral("Button %1 ");
    // The label is appended after arg(), so a percent sign in it is not taken for a placeholder.
    // With an empty label, knob 3 reads just "Knob 3 " and is unchecked.
    itemButton_->setText(kind.arg(selector_.currentColumn()) + label);
    itemButton_->setChecked(!label.isEmpty());
}

}  // namespace vq::odr::renderer
