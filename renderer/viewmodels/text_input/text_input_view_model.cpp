#include "viewmodels/text_input/text_input_view_model.hpp"

#include "viewmodels/store_and_notify.hpp"

#include <array>

namespace vq::odr::renderer {
namespace {

constexpr int space_button = 0;
constexpr int backspace_button = 1;
constexpr int clear_button = 2;
constexpr int cancel_button = 6;
constexpr int save_button = 7;

// The client action keys whose changes the screen reader reads as text: the
// keyboard's push and its four directions.
const LinkedControls text_linked_controls{LinkedControl{3, 0},  LinkedControl{4, 0}, LinkedControl{5, -1},
                                          LinkedControl{5, 1},  LinkedControl{6, -1}, LinkedControl{6, 1}};

}  // namespace

TextInputViewModel::TextInputViewModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    screenModel_ = new ScreenViewModel(this);
    // Backspace, Clear and Save follow their flags from the start: an empty
    // entry offers none of them.
    row->setButtonState(space_button, QStringLiteral("Space"), true, true, false);
    row->setButtonState(backspace_button, QStringLiteral("Backspace"), true, backspaceActive_, false);
    row->setButtonState(clear_button, QStringLiteral("Clear"), true, clearActive_, false);
    row->setButtonState(cancel_button, QStringLiteral("Cancel"), true, true, false);
    row->setButtonState(save_button, QStringLiteral("Save"), true, saveActive_, false);

    connect(this, &TextInputViewModel::backspaceButtonActiveChanged, row,
            [this, row] { row->setButtonEnabled(backspace_button, backspaceActive_); });
    connect(this, &TextInputViewModel::clearButtonActiveChanged, row,
            [this, row] { row->setButtonEnabled(clear_button, clearActive_); });
    connect(this, &TextInputViewModel::saveButtonActiveChanged, row,
            [this, row] { row->setButtonEnabled(save_button, saveActive_); });

    screenModel_->setTextLinkedControls(text_linked_controls);
}

void TextInputViewModel::setInput(const char* text, qsizetype length)
{
    QString converted = QString::fromUtf8(text, length);
    const bool active = !converted.isEmpty();
    store_and_notify(this, backspaceActive_, active, &TextInputViewModel::backspaceButtonActiveChanged);
    store_and_notify(this, clearActive_, active, &TextInputViewModel::clearButtonActiveChanged);
    store_and_notify(this, input_, std::move(converted), &TextInputViewModel::inputChanged);
}

void TextInputViewModel::setContext(const char* text, qsizetype length)
{
    store_and_notify(this, context_, QString::fromUtf8(text, length), &TextInputViewModel::contextChanged);
}

void TextInputViewModel::setSaveState(int result, bool accepted)
{
    static constexpr std::array<std::int8_t, 4> errors{InputEmpty, InputNotAvailable, InputTooLong, NoError};
    store_and_notify(this, saveActive_, accepted, &TextInputViewModel::saveButtonActiveChanged);
    std::int8_t error = NoError;
    if (!accepted && result >= 0 && result < static_cast<int>(errors.size())) {
        error = errors[static_cast<std::size_t>(result)];
    }
    store_and_notify(this, error_, error, &TextInputViewModel::errorChanged);
}

void TextInputViewModel::setFocusedCharacter(char32_t character)
{
    if (screenModel_) {
        screenModel_->setFocusedItemText(QString::fromUcs4(&character, 1));
    }
}

}  // namespace vq::odr::renderer
