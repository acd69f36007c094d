/*
 * Keeps a dialog's texts and showing flag and signals when a setter really changes them, while the
 * answers go straight into a button row created as the dialog's child, so the row is deleted with
 * it.
 */
#include "viewmodels/pages/dialog.hpp"

namespace vq::odr::renderer {
namespace {

constexpr int left_answer = 6;
constexpr int right_answer = 7;

void show_answer(ButtonViewModel& row, int index, const QString& text)
{
    if (text.isEmpty()) {
        row.setButtonVisible(index, false);
        return;
    }
    // The text goes in before the button appears, so a hidden button does not come back with its
    // previous answer.
    row.setButtonText(index, text);
    row.setButtonVisible(index, true);
}

}  // namespace

Dialog::Dialog(QObject* parent) : QObject(parent), buttons_(new ButtonViewModel(this))
{
    setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("OK"));
}

QString Dialog::accessibleText() const
{
    return description_.isEmpty() ? title_ : title_ + QLatin1Char('\n') + description_;
}

void Dialog::setShowing(bool showing)
{
    if (showing_ != showing) {
        showing_ = showing;
        emit showingChanged();
    }
}

void Dialog::setScreenText(const QString& title, const QString& description)
{
    if (title_ == title && description_ == description) {
        return;
    }
    title_ = title;
    description_ = description;
    emit screenTextChanged();
}

void Dialog::setButtonTexts(const QString& left, const QString& right)
{
    // The QPointer reads null once the row is deleted, and the texts are then dropped.
    if (buttons_) {
        show_answer(*buttons_, left_answer, left);
        show_answer(*buttons_, right_answer, right);
    }
}

}  // namespace vq::odr::renderer
