/*
 * Lists the expected QML surface of the text input view model and of the keyboard's list model, as
 * literals next to their live meta-objects. The function returns data only and compares nothing.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"

// The text input page and its keyboard.
namespace vq::odr::renderer::contract {

// Creates the rows anew on each call. Each property of the text input model is read-only and final
// here and has a change signal of its own, so a new property needs an entry in both lists.
std::vector<contract_class> text_input_classes()
{
    using enum access;
    // The error property is an int that carries the values of the Error enum, so 1 means
    // InputTooLong and 0 means no error. The keyboard's roles start at 0 and not at Qt::UserRole,
    // so Character has the same number as Qt::DisplayRole.
    return {
        {.meta = &TextInputViewModel::staticMetaObject,
         .name = "TextInputViewModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("TextInputViewModel"),
         .properties =
             {
                 {"context", "QString", read_final, "contextChanged"},
                 {"input", "QString", read_final, "inputChanged"},
                 {"backspaceButtonActive", "bool", read_final, "backspaceButtonActiveChanged"},
                 {"clearButtonActive", "bool", read_final, "clearButtonActiveChanged"},
                 {"saveButtonActive", "bool", read_final, "saveButtonActiveChanged"},
                 {"error", "int", read_final, "errorChanged"},
             },
         .emits =
             {
                 "backspaceButtonActiveChanged()",
                 "clearButtonActiveChanged()",
                 "saveButtonActiveChanged()",
                 "contextChanged()",
                 "inputChanged()",
                 "errorChanged()",
             },
         .enums =
             {
                 {"Error", QMetaType::fromType<TextInputViewModel::Error>(),
                  {{"NoError", 0}, {"InputTooLong", 1}, {"InputEmpty", 2}, {"InputNotAvailable", 3}},
                  unscoped, one_byte},
             },
        },
        {.meta = &JoycoderKeyboardViewModel::staticMetaObject,
         .name = "JoycoderKeyboardViewModel",
         .base = "QAbstractListModel",
         .info = uncreatable("JoycoderKeyboardViewModel"),
         .enums =
             {
                 {"Roles", QMetaType::fromType<JoycoderKeyboardViewModel::Roles>(), {{"Character", 0}, {"Focus", 1}}},
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
