#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The page on which the user types a name: what is being named, the text
// typed so far, whether Backspace, Clear and Save can be pressed and why
// saving is refused. The text entry itself lives with the on-device clients;
// its observer copies every change in. GUI thread.
namespace vq::odr::renderer {

class TextInputViewModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString context READ context NOTIFY contextChanged FINAL)
    Q_PROPERTY(QString input READ input NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool backspaceButtonActive READ backspaceButtonActive NOTIFY backspaceButtonActiveChanged FINAL)
    Q_PROPERTY(bool clearButtonActive READ clearButtonActive NOTIFY clearButtonActiveChanged FINAL)
    Q_PROPERTY(bool saveButtonActive READ saveButtonActive NOTIFY saveButtonActiveChanged FINAL)
    Q_PROPERTY(int error READ error NOTIFY errorChanged FINAL)

public:
    enum Error : std::int8_t { NoError = 0, InputTooLong = 1, InputEmpty = 2, InputNotAvailable = 3 };
    Q_ENUM(Error)

    explicit TextInputViewModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* screenModel() const override { return screenModel_; }

    QString context() const { return context_; }
    QString input() const { return input_; }
    bool backspaceButtonActive() const { return backspaceActive_; }
    bool clearButtonActive() const { return clearActive_; }
    bool saveButtonActive() const { return saveActive_; }
    int error() const { return error_; }

    // UTF-8 texts; a negative length means zero-terminated.
    void setInput(const char* text, qsizetype length = -1);
    void setContext(const char* text, qsizetype length = -1);
    // The text entry's validation result: 0 empty, 1 name taken, 2 too
    // long, 3 valid.
    void setSaveState(int result, bool accepted);
    // The character under the text keyboard's focus, for the screen reader.
    void setFocusedCharacter(char32_t character);

signals:
    void backspaceButtonActiveChanged();
    void clearButtonActiveChanged();
    void saveButtonActiveChanged();
    void contextChanged();
    void inputChanged();
    void errorChanged();

private:
    std::int8_t error_ = NoError;
    QString context_;
    QString input_;
    bool backspaceActive_ = false;
    bool clearActive_ = false;
    bool saveActive_ = false;
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ScreenViewModel> screenModel_;
};

}  // namespace vq::odr::renderer
