/*
 * Drives the template browser page from two inputs, the settings' template list and the editor's
 * view state. setTemplateList fills the list and marks the active template, and setViewState
 * applies highlight, ticks, export mode and dialogs, then refreshes the button row in use. Export
 * mode decides which of two button rows the page offers and which button the screen carries.
 * Changes of the highlighted name flow back from the list model to the encoder text and an open
 * delete dialog.
 */
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"

#include "viewmodels/store_and_notify.hpp"

#include <spdlog/spdlog.h>

#include <set>

namespace vq::odr::renderer {
namespace {

// The two rows reuse positions: 4 is Rename or Select, 6 is Export or Cancel, and 7 is Load or the
// Export that runs. An index is therefore only meaningful together with its row.
constexpr int delete_button = 3;
constexpr int select_button = 4;
constexpr int import_button = 5;
constexpr int export_button = 6;
constexpr int load_button = 7;
constexpr int cancel_export_button = 6;
constexpr int run_export_button = 7;

// The client action keys of the encoder and of the display buttons.
constexpr LinkedControl encoder_key{3, 0};
constexpr LinkedControl button_key{4, 0};

// The label names what a press will do, so a ticked template offers "Deselect".
QString select_text(bool ticked)
{
    return ticked ? QStringLiteral("Deselect") : QStringLiteral("Select");
}

}  // namespace

MidiTemplateBrowserModel::MidiTemplateBrowserModel(QObject* parent)
    : AbstractPageViewModel(parent), defaultRow_(new PageButtonViewModel(new ButtonViewModel, nullptr, this)),
      exportRow_(new PageButtonViewModel(new ButtonViewModel, nullptr, this)), erpRow_(new ErpRowModel(this)),
      screenModel_(new ScreenViewModel(this)), importDialog_(new Dialog(this)), exportDialog_(new Dialog(this)),
      deleteDialog_(new Dialog(this))
{
    // Both rows have to be filled before the screen model takes the Load button from the default
    // row below.
    buildDefaultRow();
    buildExportRow();
    connect(this, &MidiTemplateBrowserModel::exportModeChanged, this,
            &AbstractPageViewModel::buttonRowModelChanged);

    ErpParameter* name = erpRow_->erp7();
    name->setVisible(true);
    name->setName(QStringLiteral("Selected Template"));
    // The direct connection runs the slot inside the list model's emission, so the encoder text
    // and an open delete dialog are updated before the emitting call goes on.
    connect(&templates_, &MidiTemplateListModel::selectedTemplateNameChanged, this,
            &MidiTemplateBrowserModel::showHighlightedName, Qt::DirectConnection);

    // followExportMode runs only when the mode changes, so the first screen button is set here.
    screenModel_->setButton(defaultButtons()->button(load_button), false);
    screenModel_->setErp(name, false);
    screenModel_->setErpLinkedControls({encoder_key});
    screenModel_->setButtonLinkedControls({button_key});

    buildDialogs();
    connect(this, &MidiTemplateBrowserModel::exportModeChanged, this, &MidiTemplateBrowserModel::followExportMode);
}

ButtonViewModel* MidiTemplateBrowserModel::defaultButtons() const
{
    return defaultRow_ ? defaultRow_->defaultState() : nullptr;
}

ButtonViewModel* MidiTemplateBrowserModel::exportButtons() const
{
    return exportRow_ ? exportRow_->defaultState() : nullptr;
}

// Uses the row without a null check, so it may only run while the row exists, as it does in the
// constructor. Later changes go through updateDefaultRow, which does check.
void MidiTemplateBrowserModel::buildDefaultRow()
{
    ButtonViewModel* row = defaultButtons();
    const bool several = templates_.rowCount() > 1;
    row->setButtonState(0, QStringLiteral("New"), true, true, false);
    row->setButtonState(1, QStringLiteral("Edit"), true, true, false);
    row->setButtonState(2, QStringLiteral("Duplicate"), true, true, false);
    row->setButtonState(delete_button, QStringLiteral("Delete"), true, several, false);
    row->setButtonState(4, QStringLiteral("Rename"), true, true, false);
    row->setButtonState(import_button, QStringLiteral("Import"), true, importExportAvailable_, false);
    row->setButtonState(export_button, QStringLiteral("Export"), true, importExportAvailable_, false);
    row->setButtonState(load_button, QStringLiteral("Load"), true, true, false);
}

void MidiTemplateBrowserModel::buildExportRow()
{
    ButtonViewModel* row = exportButtons();
    row->setButtonState(select_button, select_text(false), true, true, false);
    row->setButtonState(cancel_export_button, QStringLiteral("Cancel"), true, true, false);
    // Export starts disabled, and updateExportRow enables it once at least one template is ticked.
    row->setButtonState(run_export_button, QStringLiteral("Export"), true, false, false);
}

void MidiTemplateBrowserModel::buildDialogs()
{
    importDialog_->setButtonTexts(QString(), QStringLiteral("Abort"));
    importDialog_->setScreenText(
        QStringLiteral("Select templates to import with the dialog on your connected computer."),
        QStringLiteral("This operation keeps your current templates unmodified."));
    exportDialog_->setButtonTexts(QString(), QStringLiteral("Abort"));
    exportDialog_->setScreenText(
        QStringLiteral("Select a location on your connected computer to save your templates."),
        QStringLiteral("This operation overwrites files with the same name as the template."));
    // The delete dialog gets no screen text here because its text contains the template's name;
    // updateDeleteDialogText writes it when the dialog opens.
    deleteDialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Delete"));
    // Showing or hiding either transfer dialog changes what dialog() returns, so both announce it.
    // The delete dialog is what dialog() returns otherwise, so its own showing leaves that result
    // unchanged.
    connect(importDialog_, &Dialog::showingChanged, this, &AbstractPageViewModel::dialogChanged);
    connect(exportDialog_, &Dialog::showingChanged, this, &AbstractPageViewModel::dialogChanged);
}

QObject* MidiTemplateBrowserModel::buttonRowModel() const
{
    return exportMode_ ? exportRow_.data() : defaultRow_.data();
}

// A transfer dialog takes precedence over the delete dialog, and import over export. The delete
// dialog is returned even while hidden, so callers have to look at its showing state.
QObject* MidiTemplateBrowserModel::dialog() const
{
    if (importDialog_ && importDialog_->showing()) {
        return importDialog_;
    }
    if (exportDialog_ && exportDialog_->showing()) {
        return exportDialog_;
    }
    return deleteDialog_;
}

void MidiTemplateBrowserModel::setTemplateList(const odr::pmx::settings::settings_model_data& settings)
{
    const std::optional<std::size_t> active = settings.find_midi_template_index(settings.active_midi_template);
    if (!active) {
        spdlog::debug("MIDI template browser: the active template '{}' is not in the list",
                      settings.active_midi_template);
    }
    // An active template missing from the list is passed as -1, and the list is still shown.
    templates_.setTemplates(settings.midi_templates, active ? static_cast<int>(*active) : -1);
    // The number of templates decides whether Delete is enabled, so the row follows each new list.
    updateDefaultRow();
}

void MidiTemplateBrowserModel::setViewState(const midi_templates_view_state_model& state)
{
    // The highlight comes first because the delete dialog's text below is made from the
    // highlighted template's name.
    templates_.setSelectedIndex(state.selected_template);
    // The set drops duplicate marks and answers the lookup of the highlighted template further
    // down.
    const std::set<int> selection(state.marked_templates.begin(), state.marked_templates.end());
    templates_.setExportSelection(selection);
    if (deleteDialog_ && state.browser_dialog_shown != deleteDialog_->showing()) {
        if (state.browser_dialog_shown) {
            // The text is written before the dialog appears, since showHighlightedName leaves a
            // hidden dialog's text alone and it may still name an earlier template.
            updateDeleteDialogText();
        }
        deleteDialog_->setShowing(state.browser_dialog_shown);
    }
    store_and_notify(this, importExportAvailable_, state.agent_connected,
                     &MidiTemplateBrowserModel::importExportAvailableChanged);
    store_and_notify(this, exportMode_, state.export_mode, &MidiTemplateBrowserModel::exportModeChanged);
    store_and_notify(this, anySelectedToExport_, !selection.empty(),
                     &MidiTemplateBrowserModel::anySelectedToExportChanged);
    if (importDialog_) {
        // Both dialogs follow one transfer state, so at most one is left showing after this call,
        // and any state other than the two pending ones closes both.
        importDialog_->setShowing(state.transfer_state == midi_templates_view_state_model::import_pending);
    }
    if (exportDialog_) {
        exportDialog_->setShowing(state.transfer_state == midi_templates_view_state_model::export_pending);
    }
    // With templates 1 and 3 marked and 3 highlighted this is true, and the export row then offers
    // "Deselect".
    highlightedIsTicked_ = selection.contains(state.selected_template);
    // Only the row of the current mode is refreshed. The other catches up on the call that
    // switches the mode, because exportMode_ is already the new value here.
    if (exportMode_) {
        updateExportRow();
    } else {
        updateDefaultRow();
    }
}

void MidiTemplateBrowserModel::updateDefaultRow()
{
    if (ButtonViewModel* row = defaultButtons()) {
        // Delete needs at least two templates, so the last one cannot be removed from this row.
        row->setButtonEnabled(delete_button, templates_.rowCount() > 1);
        row->setButtonEnabled(import_button, importExportAvailable_);
        row->setButtonEnabled(export_button, importExportAvailable_);
    }
}

void MidiTemplateBrowserModel::updateExportRow()
{
    if (ButtonViewModel* row = exportButtons()) {
        row->setButtonEnabled(run_export_button, anySelectedToExport_);
        row->setButtonText(select_button, select_text(highlightedIsTicked_));
    }
}

void MidiTemplateBrowserModel::updateDeleteDialogText()
{
    if (deleteDialog_) {
        deleteDialog_->setScreenText(QStringLiteral("Delete %1 Template?").arg(templates_.selectedTemplateName()),
                                     QStringLiteral("You can't undo this action."));
    }
}

void MidiTemplateBrowserModel::showHighlightedName()
{
    if (erpRow_) {
        erpRow_->erp7()->setValueString(templates_.selectedTemplateName(), {});
    }
    // A closed dialog is skipped, as setViewState rewrites the text when it opens.
    if (deleteDialog_ && deleteDialog_->showing()) {
        updateDeleteDialogText();
    }
}

// Export mode puts Select on the screen in place of Load, so the screen's button matches the row
// that buttonRowModel returns.
void MidiTemplateBrowserModel::followExportMode()
{
    ButtonViewModel* row = exportMode_ ? exportButtons() : defaultButtons();
    if (screenModel_ && row) {
        screenModel_->setButton(row->button(exportMode_ ? select_button : load_button), false);
    }
}

}  // namespace vq::odr::renderer
