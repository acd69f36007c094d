/*
 * Turns a host notification into the state of a dialog: the Skip button's visibility, a level
 * number and the texts, decoded from UTF-8. The page owns one dialog and reuses it, so each
 * notification overwrites everything the previous one set.
 */
#include "viewmodels/notification/notification_models.hpp"

#include "viewmodels/utf8_text.hpp"

namespace vq::odr::renderer {
namespace {

constexpr int skip_button = 7;

}  // namespace

NotificationDialog::NotificationDialog(QObject* parent) : Dialog(parent)
{
    setButtonTexts(QString(), QStringLiteral("Skip"));
}

void NotificationDialog::setNotification(const models::global_notification& notification)
{
    if (ButtonViewModel* row = buttonRowModel()) {
        // Set both ways each time, so the button returns after a notification that hid it.
        row->setButtonVisible(skip_button, notification.blocking_state != models::blocking_state::requires_restart);
    }
    const models::notification_content& content = notification.notification;
    level_ = static_cast<int>(content.level);
    urlMessage_ = from_utf8(content.url_message);
    url_ = from_utf8(content.url);
    setScreenText(from_utf8(content.title), from_utf8(content.description));
    // Level and link share this signal but are not passed to setScreenText, so it is emitted here
    // even when title and description stay the same.
    emit screenTextChanged();
}

QString NotificationDialog::accessibleText() const
{
    static const QString prefixes[] = {QStringLiteral("info: "), QStringLiteral("update: "),
                                       QStringLiteral("error: ")};
    const QString separator = QStringLiteral(",\n");
    // Levels 0 to 2 index the table; any other number, such as 9, reads as success.
    QString text = level_ >= 0 && level_ < 3 ? prefixes[level_] : QStringLiteral("success: ");
    text += title() + separator;
    if (!description().isEmpty()) {
        text += description() + separator;
    }
    if (!urlMessage_.isEmpty()) {
        text += urlMessage_ + separator;
    }
    return text + url_;
}

GlobalNotificationModel::GlobalNotificationModel(QObject* parent)
    : AbstractPageViewModel(parent), dialog_(new NotificationDialog(this))
{
}

void GlobalNotificationModel::showNotification(const models::global_notification& notification)
{
    // The QPointer turns null if the dialog is deleted elsewhere.
    if (dialog_) {
        dialog_->setNotification(notification);
        dialog_->setShowing(true);
    }
}

}  // namespace vq::odr::renderer
