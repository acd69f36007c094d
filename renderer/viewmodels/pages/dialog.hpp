#pragma once

#include "viewmodels/buttons/button_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The confirmation box a page raises over its content: a title, a
// description and two answers on the seventh and eighth display buttons
// ("Cancel" and "OK" at first). GUI thread.
namespace vq::odr::renderer {

class Dialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogModel)
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY screenTextChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY screenTextChanged FINAL)

public:
    explicit Dialog(QObject* parent = nullptr);

    // The title, and the description on a line of its own when there is one.
    virtual QString accessibleText() const;

    void setShowing(bool showing);
    // One signal when either text changed.
    void setScreenText(const QString& title, const QString& description);
    // An empty text hides its button and keeps the button's old text.
    void setButtonTexts(const QString& left, const QString& right);

    bool showing() const { return showing_; }
    QString title() const { return title_; }
    QString description() const { return description_; }
    // Null once the row is gone.
    ButtonViewModel* buttonRowModel() const { return buttons_; }

signals:
    void buttonRowModelChanged();
    void screenTextChanged();
    void showingChanged();

private:
    QPointer<ButtonViewModel> buttons_;
    bool showing_ = false;
    QString title_;
    QString description_;
};

}  // namespace vq::odr::renderer
