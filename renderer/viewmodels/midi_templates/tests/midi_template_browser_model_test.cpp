/*
 * Feeds template lists and view states to a MidiTemplateBrowserModel and checks the button row,
 * the name encoder, the dialog and the screen reader item that result. The list comes in through
 * setTemplateList as settings data; highlight, export marks, transfer progress and the computer's
 * connection come in through setViewState. The fixture keeps one state that a test changes field
 * by field and pushes again, so fields set earlier stay set.
 */
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <initializer_list>

namespace vq::odr::renderer {
namespace {

// The active template is given by name, not by position, so it may name an entry that is not in
// the list.
pmx::settings::settings_model_data settings_with(std::initializer_list<const char*> names, const char* active)
{
    pmx::settings::settings_model_data settings;
    for (const char* name : names) {
        settings.midi_templates.emplace_back().template_name = name;
    }
    settings.active_midi_template = active;
    return settings;
}

class TemplateBrowser : public ::testing::Test {
protected:
    ButtonViewModel& shownRow() const
    {
        // Looked up on each call because entering or leaving export mode puts other buttons on
        // show.
        return *qobject_cast<PageButtonViewModel*>(page.buttonRowModel())->defaultState();
    }
    Dialog* shownDialog() const { return qobject_cast<Dialog*>(page.dialog()); }
    ScreenViewModel& screen() const { return *qobject_cast<ScreenViewModel*>(page.screenModel()); }
    ErpParameter& nameEncoder() const { return *qobject_cast<ErpRowModel*>(page.erpRowModel())->erp7(); }

    testing::qt_application app;
    MidiTemplateBrowserModel page;
    midi_templates_view_state_model state;
};

TEST_F(TemplateBrowser, StartsWithTheActionsAndOnlyTheListDependentOnesDisabled)
{
    const char* texts[] = {"New", "Edit", "Duplicate", "Delete", "Rename", "Import", "Export", "Load"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shownRow().button(i)->text(), texts[i]);
        EXPECT_TRUE(shownRow().button(i)->visible()) << texts[i];
        // Delete (3) waits for a second template, Import (5) and Export (6) for the connected
        // computer.
        EXPECT_EQ(shownRow().button(i)->enabled(), i != 3 && i != 5 && i != 6) << texts[i];
    }
    EXPECT_EQ(nameEncoder().name(), "Selected Template");
    EXPECT_TRUE(nameEncoder().visible());
    EXPECT_EQ(screen().button(), shownRow().button(7));
    EXPECT_EQ(screen().erp(), &nameEncoder());
    EXPECT_EQ(screen().erpLinkedControls(), LinkedControls({LinkedControl{3, 0}}));
    EXPECT_EQ(screen().buttonLinkedControls(), LinkedControls({LinkedControl{4, 0}}));
    ASSERT_NE(shownDialog(), nullptr);
    EXPECT_FALSE(shownDialog()->showing());
}

TEST_F(TemplateBrowser, DeleteNeedsTwoTemplatesAndTransfersNeedTheComputer)
{
    page.setTemplateList(settings_with({"Default"}, "Default"));
    EXPECT_FALSE(shownRow().button(3)->enabled());
    page.setTemplateList(settings_with({"Default", "Bass"}, "Bass"));
    EXPECT_TRUE(shownRow().button(3)->enabled());
    EXPECT_EQ(page.midiTemplates()->activeIndex(), 1);

    QSignalSpy available(&page, &MidiTemplateBrowserModel::importExportAvailableChanged);
    state.agent_connected = true;
    page.setViewState(state);
    // The repeated state is silent: one signal for connecting and one for disconnecting make the 2
    // below.
    page.setViewState(state);
    EXPECT_TRUE(shownRow().button(5)->enabled());
    EXPECT_TRUE(shownRow().button(6)->enabled());
    state.agent_connected = false;
    page.setViewState(state);
    EXPECT_FALSE(shownRow().button(5)->enabled());
    EXPECT_FALSE(shownRow().button(6)->enabled());
    EXPECT_EQ(available.count(), 2);
}

TEST_F(TemplateBrowser, MissingActiveTemplateGivesNoActiveRow)
{
    page.setTemplateList(settings_with({"Default", "Bass"}, "Bass"));
    // The list is unchanged, yet the row found for Bass must not linger: an unknown name gives -1.
    page.setTemplateList(settings_with({"Default", "Bass"}, "Gone"));
    EXPECT_EQ(page.midiTemplates()->activeIndex(), -1);
}

TEST_F(TemplateBrowser, RunningTransfersShowBeforeTheDeleteDialog)
{
    page.setTemplateList(settings_with({"Default", "Bass"}, "Default"));
    QSignalSpy dialogs(&page, &AbstractPageViewModel::dialogChanged);
    state.browser_dialog_shown = true;
    // Both reasons for a dialog hold at once, and the transfer wins; the delete question has to
    // wait until the transfer is over.
    state.transfer_state = midi_templates_view_state_model::import_pending;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Select templates to import with the dialog on your connected computer.");
    EXPECT_TRUE(shownDialog()->showing());
    EXPECT_EQ(shownDialog()->buttonRowModel()->button(7)->text(), "Abort");
    EXPECT_FALSE(shownDialog()->buttonRowModel()->button(6)->visible());

    state.transfer_state = midi_templates_view_state_model::export_pending;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Select a location on your connected computer to save your templates.");

    // browser_dialog_shown is still set, so the delete question appears as soon as the transfer
    // ends, naming template 0, the default highlight.
    state.transfer_state = midi_templates_view_state_model::no_transfer;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Delete Default Template?");
    EXPECT_EQ(shownDialog()->description(), "You can't undo this action.");
    EXPECT_EQ(shownDialog()->buttonRowModel()->button(6)->text(), "Cancel");
    // Three states were pushed since the spy was made, so at least one of them announces the
    // dialog more than once; listeners can't count on one signal per change.
    EXPECT_EQ(dialogs.count(), 4);
}

TEST_F(TemplateBrowser, DeleteTitleFollowsTheHighlightWhileShowing)
{
    page.setTemplateList(settings_with({"Default", "Bass", "Lead"}, "Default"));
    state.selected_template = 1;
    state.browser_dialog_shown = true;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Delete Bass Template?");
    EXPECT_EQ(nameEncoder().valueString(), "Bass");
    state.selected_template = 2;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Delete Lead Template?");
    // Index 9 lies past the three templates. The name becomes empty, which leaves both surrounding
    // spaces in the title.
    state.selected_template = 9;
    page.setViewState(state);
    EXPECT_EQ(shownDialog()->title(), "Delete  Template?");
    EXPECT_EQ(nameEncoder().valueString(), "");
}

TEST_F(TemplateBrowser, ExportModeShowsItsRowAndTicksTheHighlightedTemplate)
{
    page.setTemplateList(settings_with({"Default", "Bass"}, "Default"));
    QSignalSpy mode(&page, &MidiTemplateBrowserModel::exportModeChanged);
    QSignalSpy rows(&page, &AbstractPageViewModel::buttonRowModelChanged);
    QSignalSpy any(&page, &MidiTemplateBrowserModel::anySelectedToExportChanged);
    state.export_mode = true;
    page.setViewState(state);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_TRUE(page.exportMode());
    EXPECT_EQ(shownRow().button(4)->text(), "Select");
    EXPECT_EQ(shownRow().button(6)->text(), "Cancel");
    EXPECT_EQ(shownRow().button(7)->text(), "Export");
    // Nothing is marked yet, so there is nothing to export.
    EXPECT_FALSE(shownRow().button(7)->enabled());
    EXPECT_EQ(screen().button(), shownRow().button(4));

    // Marks are list positions, independent of the highlight, which is still 0: marking 0 turns
    // Select into Deselect.
    state.marked_templates = {0};
    page.setViewState(state);
    EXPECT_EQ(shownRow().button(4)->text(), "Deselect");
    EXPECT_TRUE(shownRow().button(7)->enabled());
    EXPECT_TRUE(page.midiTemplates()->item(0)->selected());
    EXPECT_EQ(any.count(), 1);

    // The mark moves off the highlighted template, so button 4 offers Select again, but one
    // template is still marked and anySelectedToExportChanged stays quiet.
    state.marked_templates = {1};
    page.setViewState(state);
    EXPECT_EQ(shownRow().button(4)->text(), "Select");
    EXPECT_EQ(any.count(), 1);

    // The marks stay in the state; leaving the mode alone brings back the action row and moves the
    // screen reader item to Load.
    state.export_mode = false;
    page.setViewState(state);
    EXPECT_EQ(shownRow().button(7)->text(), "Load");
    EXPECT_EQ(screen().button(), shownRow().button(7));
}

}  // namespace
}  // namespace vq::odr::renderer
