/*
 * Checks the notification dialog both through its page and alone: when Skip is visible, which
 * signals a repeated notification sends, and how the spoken text is put together. Notifications
 * come from one helper with a fixed title, so the cases differ only in blocking state, level and
 * optional texts.
 */
#include "viewmodels/notification/notification_models.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

// The three texts default to absent, which is how a case leaves out a part of the spoken text.
models::global_notification notification(models::blocking_state blocking, models::notification_level level,
                                         std::optional<std::string> description = {},
                                         std::optional<std::string> urlMessage = {},
                                         std::optional<std::string> url = {})
{
    return {.blocking_state = blocking,
            .notification = {.level = level,
                             .title = "Update ready",
                             .description = std::move(description),
                             .url_message = std::move(urlMessage),
                             .url = std::move(url)}};
}

TEST(NotificationDialogTest, TheSkipButtonShowsUnlessTheNotificationBlocksForGood)
{
    GlobalNotificationModel page;
    auto* dialog = qobject_cast<NotificationDialog*>(page.dialog());
    ASSERT_NE(dialog, nullptr);
    ButtonViewModel& row = *dialog->buttonRowModel();
    // The dialog gives this button an empty text and it stays hidden throughout; Skip sits on
    // index 7, the eighth button.
    EXPECT_FALSE(row.button(6)->visible());
    EXPECT_EQ(row.button(7)->text(), QStringLiteral("Skip"));
    // All three states go through the same page in turn. The order matters: the last case shows
    // that Skip comes back after requires_restart has hidden it.
    for (const auto& [blocking, visible] : {std::pair{models::blocking_state::focus_releasable, true},
                                            std::pair{models::blocking_state::requires_restart, false},
                                            std::pair{models::blocking_state::focus_unreleasable, true}}) {
        page.showNotification(notification(blocking, models::notification_level::info));
        EXPECT_EQ(row.button(7)->visible(), visible) << static_cast<int>(blocking);
        EXPECT_FALSE(row.button(6)->visible());
    }
}

TEST(NotificationDialogTest, ShowingAgainAnnouncesTheTextButNotTheShowing)
{
    GlobalNotificationModel page;
    auto* dialog = qobject_cast<NotificationDialog*>(page.dialog());
    QSignalSpy showing(dialog, &Dialog::showingChanged);
    QSignalSpy text(dialog, &Dialog::screenTextChanged);
    page.showNotification(notification(models::blocking_state::focus_releasable, models::notification_level::error,
                                       "Restart the agent", "Help", "https://example.org/help"));
    EXPECT_TRUE(dialog->showing());
    // The error level is number 2, the same number that picks the "error: " prefix in the spoken
    // text.
    EXPECT_EQ(dialog->level(), 2);
    EXPECT_EQ(dialog->urlMessage(), QStringLiteral("Help"));
    EXPECT_EQ(showing.count(), 1);
    // The first notification may announce its text more than once, as setNotification both sets
    // the texts and emits the signal itself. Counting from here leaves only the repeat, which must
    // add exactly one.
    const int texts = text.count();
    page.showNotification(notification(models::blocking_state::focus_releasable, models::notification_level::error,
                                       "Restart the agent", "Help", "https://example.org/help"));
    // The dialog is already showing, so showing it again is no change and sends nothing.
    EXPECT_EQ(showing.count(), 1);
    EXPECT_EQ(text.count(), texts + 1);
}

TEST(NotificationDialogTest, TheSpokenTextHasTheLevelAndEachTextThatIsThere)
{
    using models::notification_level;
    struct row {
        models::global_notification notification;
        const char* spoken;
    };
    const auto releasable = models::blocking_state::focus_releasable;
    // An absent text drops out together with its separator, so no empty line is spoken. Without a
    // link the text ends in ",\n", and with one it ends in the link itself. Level 9 lies outside
    // the known levels and falls back to "success: ".
    for (const row& each : {
             row{notification(releasable, notification_level::info), "info: Update ready,\n"},
             row{notification(releasable, notification_level::update, "New firmware"),
                 "update: Update ready,\nNew firmware,\n"},
             row{notification(releasable, notification_level::success, {}, "Read more", "https://example.org"),
                 "success: Update ready,\nRead more,\nhttps://example.org"},
             row{notification(releasable, static_cast<notification_level>(9), {}, {}, "https://example.org"),
                 "success: Update ready,\nhttps://example.org"},
         }) {
        // A dialog without a page is enough, because the spoken text depends only on what
        // setNotification stored.
        NotificationDialog dialog;
        dialog.setNotification(each.notification);
        EXPECT_EQ(dialog.accessibleText().toStdString(), each.spoken);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
