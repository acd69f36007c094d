#pragma once

#include "models/connection/notifications.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The notification page: a notification the host software sent for the
// whole device (level, title, description, an optional link text and link),
// shown in a dialog with one "Skip" answer on the eighth display button,
// hidden when the notification cannot be skipped. GUI thread.
namespace vq::odr::renderer {

class NotificationDialog : public Dialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int level READ level NOTIFY screenTextChanged FINAL)
    Q_PROPERTY(QString urlMessage READ urlMessage NOTIFY screenTextChanged FINAL)
    Q_PROPERTY(QString url READ url NOTIFY screenTextChanged FINAL)

public:
    explicit NotificationDialog(QObject* parent = nullptr);

    void setNotification(const models::global_notification& notification);
    // "<level>: <title>,\n" and each further text that is there, the
    // description and the link text followed by ",\n", the link last.
    QString accessibleText() const override;

    int level() const { return level_; }
    QString urlMessage() const { return urlMessage_; }
    QString url() const { return url_; }

private:
    int level_ = 0;
    QString urlMessage_;
    QString url_;
};

class GlobalNotificationModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit GlobalNotificationModel(QObject* parent = nullptr);

    // The dialog takes the notification and shows.
    void showNotification(const models::global_notification& notification);
    QObject* dialog() const override { return dialog_.data(); }

private:
    QPointer<NotificationDialog> dialog_;
};

}  // namespace vq::odr::renderer
