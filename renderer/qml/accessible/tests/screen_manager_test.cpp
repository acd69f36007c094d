/*
 * Checks how ScreenManager turns a screen model, a dialog and the mixer's selected track into one
 * accessible screen state. Setters mark what has changed, performScreenModelUpdates() posts the
 * matching jobs to io, and running them updates the device model, which tells the recording
 * observer. The tests call the update themselves, so no timer is involved. A change of source,
 * such as a dialog opening or another screen model, is sent as one full "screen" event, while
 * changes within the current source are sent field by field.
 */
#include "qml/accessible/screen_manager.hpp"
#include "qml/accessible/tests/accessible_fixture.hpp"
#include "viewmodels/notification/notification_models.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using kind = client_action_kind;

class Screen : public ::testing::Test {
protected:
    Screen() { manager.deviceModel()->add_observer(observer); }

    // The flush, and its jobs run on the Event thread.
    std::vector<std::string> flush()
    {
        manager.performScreenModelUpdates();
        io->run();
        return observer->take();
    }
    // Reads the device model's copy, which changes when the jobs run, so it is up to date just
    // after a flush().
    const pmx::accessible_screen_state& state() const { return manager.deviceModel()->screen(); }
    void selectTrack(const QString& name)
    {
        // Named before it is selected, so the selection finds the final name and no earlier one is
        // picked up.
        mixer.channel(0)->setName(name);
        mixer.channel(0)->setSelected(true);
    }

    testing::gui_application app;
    std::shared_ptr<testing::event_thread_io> io = std::make_shared<testing::event_thread_io>();
    MixerModel mixer{nullptr};
    // The manager is given a plain pointer to the mixer, which therefore has to be declared first
    // and so is destroyed later.
    ScreenManager manager{io, &mixer};
    std::shared_ptr<testing::recording_observer> observer = std::make_shared<testing::recording_observer>();
};

// The text is the title, the description on a new line if there is one, then a line for each
// button that has a text. A button keeps its number when the other is empty, so a lone eighth
// button still reads "Press screen button 8". With both empty the closing line says that the
// dialog is unskippable.
TEST_F(Screen, ADialogSaysItsTextThenItsSeventhAndEighthButtonsOrThatItCannotBeSkipped)
{
    struct dialog_case {
        QString description;
        QString seventh;
        QString eighth;
        std::string expected;
    };
    const std::vector<dialog_case> cases = {
        {"Delete it?", "Cancel", "OK",
         "Title\nDelete it?,\nPress screen button 7 to Cancel,\nPress screen button 8 to OK"},
        {"Delete it?", "", "OK", "Title\nDelete it?,\nPress screen button 8 to OK"},
        {"Delete it?", "Back", "", "Title\nDelete it?,\nPress screen button 7 to Back"},
        {"Delete it?", "", "", "Title\nDelete it?,\nThis dialog is unskippable"},
        {"", "", "", "Title,\nThis dialog is unskippable"},
    };
    for (const auto& test : cases) {
        Dialog dialog;
        dialog.setScreenText(QStringLiteral("Title"), test.description);
        dialog.setButtonTexts(test.seventh, test.eighth);
        EXPECT_EQ(ScreenManager::dialogText(dialog).toStdString(), test.expected);
    }

    // A notification puts its level first.
    NotificationDialog notification;
    models::global_notification content;
    content.notification.level = models::notification_level::error;
    content.notification.title = "Update failed";
    notification.setNotification(content);
    notification.setButtonTexts({}, QStringLiteral("Skip"));
    // Level and title share the first line, and the empty seventh button is left out just as for a
    // plain dialog.
    EXPECT_EQ(ScreenManager::dialogText(notification).toStdString(),
              "error: Update failed,\nPress screen button 8 to Skip");
}

TEST_F(Screen, AShowingDialogIsTheWholeScreenAndOnlyItsTextChangesAfterwards)
{
    ScreenViewModel page;
    page.setFocusedItemText(QStringLiteral("Page text"));
    page.setTextLinkedControls({{3, 0}});
    manager.setScreenModel(&page);
    flush();

    Dialog dialog;
    dialog.setScreenText(QStringLiteral("Save?"), {});
    // Created after the page was set, so it counts the dialog's opening and closing alone. The
    // signal comes straight from setShowing(), before any flush.
    QSignalSpy parts(&manager, &ScreenManager::displayPartsChanged);
    manager.setDialog(&dialog);
    EXPECT_THAT(flush(), IsEmpty());  // not showing yet
    dialog.setShowing(true);
    EXPECT_EQ(parts.count(), 1);
    EXPECT_THAT(flush(), ElementsAre("screen"));
    EXPECT_EQ(state().announcement, 1);
    EXPECT_EQ(state().focused_item_text, "Save?,\nPress screen button 7 to Cancel,\nPress screen button 8 to OK");
    // The page links its text to a control, but none of its links may remain while the dialog is
    // the screen.
    EXPECT_THAT(state().text_linked, IsEmpty());

    // Its texts and buttons are followed; the page is not.
    dialog.setScreenText(QStringLiteral("Save now?"), {});
    EXPECT_THAT(flush(), ElementsAre("text"));
    // An empty eighth text removes that button's line, so the spoken text shrinks from two buttons
    // to one and still goes out as a plain "text" change.
    dialog.setButtonTexts(QStringLiteral("No"), {});
    EXPECT_THAT(flush(), ElementsAre("text"));
    EXPECT_EQ(state().focused_item_text, "Save now?,\nPress screen button 7 to No");
    page.setFocusedItemText(QStringLiteral("Unheard"));
    selectTrack(QStringLiteral("Bass"));
    EXPECT_THAT(flush(), IsEmpty());

    // Closed: the page's screen again, in full, with the track that was
    // selected meanwhile.
    dialog.setShowing(false);
    EXPECT_EQ(parts.count(), 2);
    EXPECT_THAT(flush(), ElementsAre("screen"));
    // The kind follows what is on the screen: 1 while the dialog showed, 2 now because a track is
    // selected. The selection made behind the dialog sent nothing then and arrives with this full
    // update.
    EXPECT_EQ(state().announcement, 2);
    EXPECT_EQ(state().focused_item_text, "Unheard");
    EXPECT_EQ(state().selected_track_text, "Bass");
    EXPECT_EQ(state().text_linked, pmx::linked_keys{make_client_action_key(kind::joycoder_encoder_event)});
    EXPECT_EQ(parts.count(), 2);
}

TEST_F(Screen, TheSelectedTrackSetsTheKindAndTheSameNameMarksNothing)
{
    QSignalSpy pending(&manager, &ScreenManager::pendingUpdateChanged);
    selectTrack(QStringLiteral("Bass"));
    EXPECT_THAT(flush(), ElementsAre("track"));
    EXPECT_EQ(state().announcement, 2);
    EXPECT_EQ(state().selected_track_text, "Bass");
    const auto marks = pending.count();

    // Channel 1 is selected before channel 0 is released, so a selected track named "Bass" exists
    // throughout. Released first, channel 0 would leave a moment without a selected track.
    mixer.channel(1)->setName(QStringLiteral("Bass"));
    mixer.channel(1)->setSelected(true);
    mixer.channel(0)->setSelected(false);
    EXPECT_EQ(pending.count(), marks);
    // The total since the fixture was built: one job from the first flush, none for the change of
    // channel.
    EXPECT_EQ(io->posted(), 1U);
    EXPECT_THAT(flush(), IsEmpty());

    mixer.channel(1)->setSelected(false);
    EXPECT_THAT(flush(), ElementsAre("track"));
    EXPECT_EQ(state().announcement, 0);
    EXPECT_EQ(state().selected_track_text, "");
}

TEST_F(Screen, WithoutAScreenModelTheScreenIsEmptyOnceAsAFullUpdate)
{
    ScreenViewModel page;
    page.setFocusedItemText(QStringLiteral("Page text"));
    page.setBypassScreenTextReadout(true);
    manager.setScreenModel(&page);
    EXPECT_THAT(flush(), ElementsAre("screen"));
    EXPECT_TRUE(state().bypass_screen_text_readout);

    manager.setScreenModel(nullptr);
    // Setting no model twice before a flush still gives one "screen" event, and the flush after it
    // has nothing left to send.
    manager.setScreenModel(nullptr);
    EXPECT_THAT(flush(), ElementsAre("screen"));
    EXPECT_EQ(state().focused_item_text, "");
    // The flag came from the page's model, so it has to fall back with the texts when that model
    // goes.
    EXPECT_FALSE(state().bypass_screen_text_readout);
    EXPECT_THAT(flush(), IsEmpty());
    // Nothing to follow: its changes are not heard.
    page.setFocusedItemText(QStringLiteral("Gone"));
    EXPECT_THAT(flush(), IsEmpty());
}

TEST_F(Screen, TheFocusedItemsChangesGoFieldByFieldAndTheLinkedControlsLast)
{
    ScreenViewModel page;
    SingleScreenButton first;
    first.setText(QStringLiteral("Arp"));
    first.setVisible(true);
    first.setCheckable(true);
    ErpParameter erp;
    erp.setVisible(true);
    erp.setValueString(QStringLiteral("120 BPM"), "120 BPM");
    page.setButton(&first, false);
    page.setErp(&erp, false);
    // The links are part of the first full update, so "screen" covers them and no "links" event
    // follows.
    page.setButtonLinkedControls({{5, -1}, {5, 1}});
    manager.setScreenModel(&page);
    EXPECT_THAT(flush(), ElementsAre("screen"));
    EXPECT_EQ(state().focused_button, (pmx::accessible_button_state{"Arp", 1, 3, 0, true}));
    EXPECT_EQ(state().focused_erp_text, "120 BPM");
    EXPECT_TRUE(state().focused_erp_present);
    EXPECT_EQ(state().button_linked, (pmx::linked_keys{make_client_action_key(kind::joycoder_left_event),
                                                       make_client_action_key(kind::joycoder_right_event)}));

    // Checking the button moves its state from 3, checkable but unchecked, to 2.
    first.setChecked(true);
    EXPECT_THAT(flush(), ElementsAre("focused_button"));
    EXPECT_EQ(state().focused_button.state, 2);

    // Another focused button: the old one is no longer heard.
    SingleScreenButton second;
    second.setText(QStringLiteral("Scale"));
    second.setVisible(true);
    page.setButton(&second, false);
    EXPECT_THAT(flush(), ElementsAre("focused_button"));
    first.setText(QStringLiteral("Unheard"));
    EXPECT_THAT(flush(), IsEmpty());
    EXPECT_EQ(state().focused_button.text, "Scale");

    erp.setValueString(QStringLiteral("121 BPM"), "121 BPM");
    EXPECT_THAT(flush(), ElementsAre("focused_value"));
    // Hiding the encoder uses the same event as a new value; the observer can tell them apart by
    // the empty text and the cleared present flag.
    erp.setVisible(false);
    EXPECT_THAT(flush(), ElementsAre("focused_value"));
    EXPECT_EQ(state().focused_erp_text, "");
    EXPECT_FALSE(state().focused_erp_present);

    // One flush: the fields first, the linked controls after them.
    page.setErpLinkedControls({{1, 2}});
    page.setFocusedItemText(QStringLiteral("Tempo"));
    // Removing the focused button is an ordinary field change, sent as "focused_button" with
    // present false and not as a full update.
    page.setButton(nullptr, false);
    EXPECT_THAT(flush(), ElementsAre("text", "focused_button", "links"));
    // The pair {1, 2} set above becomes the encoder key with index 3, one more than the pair's
    // second number.
    EXPECT_EQ(state().erp_linked, pmx::linked_keys{make_client_action_key(kind::erp_event, 3)});
    EXPECT_FALSE(state().focused_button.present);
    EXPECT_EQ(state().focused_item_text, "Tempo");
}

}  // namespace
}  // namespace vq::odr::renderer
