/*
 * Checks a dialog through its public face: its first state, how often it signals and what its two
 * answer buttons hold. The last test covers a bare page, whose getters all answer null.
 */
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

class Dialogs : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so it outlives the dialogs and spies made
    // there.
    testing::qt_application app;
};

TEST_F(Dialogs, ANewDialogOffersCancelAndOkAndIsHidden)
{
    Dialog dialog;
    EXPECT_FALSE(dialog.showing());
    EXPECT_TRUE(dialog.title().isEmpty());
    ASSERT_NE(dialog.buttonRowModel(), nullptr);
    EXPECT_EQ(dialog.buttonRowModel()->button6()->text(), "Cancel");
    EXPECT_TRUE(dialog.buttonRowModel()->button6()->visible());
    EXPECT_EQ(dialog.buttonRowModel()->button7()->text(), "OK");
    EXPECT_TRUE(dialog.buttonRowModel()->button7()->visible());
}

TEST_F(Dialogs, TextsAreAnnouncedOncePerChange)
{
    Dialog dialog;
    QSignalSpy text(&dialog, &Dialog::screenTextChanged);
    QSignalSpy showing(&dialog, &Dialog::showingChanged);
    dialog.setScreenText("Delete?", "");
    dialog.setScreenText("Delete?", "");
    dialog.setScreenText("Delete?", "It cannot be undone.");
    dialog.setShowing(true);
    dialog.setShowing(true);
    // Of the three calls so far, the repeated one changed nothing and stayed silent.
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(showing.count(), 1);
    EXPECT_EQ(dialog.accessibleText(), "Delete?\nIt cannot be undone.");
    dialog.setScreenText("Delete?", "");
    // Without a description the line break goes too.
    EXPECT_EQ(dialog.accessibleText(), "Delete?");
}

TEST_F(Dialogs, AnEmptyAnswerHidesItsButtonButKeepsItsText)
{
    Dialog dialog;
    dialog.setButtonTexts("", "Save");
    EXPECT_FALSE(dialog.buttonRowModel()->button6()->visible());
    // Hiding leaves the first text from the constructor in place.
    EXPECT_EQ(dialog.buttonRowModel()->button6()->text(), "Cancel");
    EXPECT_EQ(dialog.buttonRowModel()->button7()->text(), "Save");
}

TEST_F(Dialogs, APageWithoutItsObjectsReturnsNull)
{
    // The base can be created directly because its getters have bodies.
    AbstractPageViewModel page;
    EXPECT_EQ(page.buttonRowModel(), nullptr);
    EXPECT_EQ(page.erpRowModel(), nullptr);
    EXPECT_EQ(page.dialog(), nullptr);
    EXPECT_EQ(page.screenModel(), nullptr);
}

}  // namespace
}  // namespace vq::odr::renderer
