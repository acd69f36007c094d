/*
 * Builds a table that states by hand what Qt's meta-object should hold for a group of view-model
 * classes: name, direct base, class information, properties, signals and enumerations. A row pairs
 * a pointer to the class's real staticMetaObject with plain text, and rows of this type are what
 * qml_contract_test.cpp compares with the meta-object, entry by entry. Order within a list counts
 * as much as content there, so moving a signal in a class declaration calls for the same move in
 * its row. A row lists only what its class declares itself, because the comparison starts at the
 * class's own offsets and skips inherited members.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/buttons/screen_buttons.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/notification/notification_models.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

// The page models' base, the global view state, the dialogs and the screen buttons.
namespace vq::odr::renderer::contract {

// A row that leaves out a list claims that the class adds nothing of that sort.
// GlobalNotificationModel has no properties or signals here, so declaring one in the class without
// extending the row makes the comparison fail. NotificationDialog lists three properties but no
// signals, because they all notify through screenTextChanged, which belongs to Dialog's row. An
// empty .info is a claim too: AbstractPageViewModel, PageButtonViewModel and ScreenViewModel must
// carry no class information. The .meta pointers refer to static objects, so the returned rows can
// be copied and kept.
std::vector<contract_class> page_and_button_classes()
{
    using enum access;
    // Notify names stand without parentheses and .emits entries with them, because the property
    // test reads a signal's bare name and the signal test its full signature. The pairing is not
    // always regular: dualButton12 notifies through dualButton1Changed, numbered by the first of
    // its two digits, and flashState is the last property while flashStateChanged() is the first
    // signal. Signals such as checkableChanged() back no property in their row but must still be
    // listed. The icon type is written with its class, SingleScreenButton::ButtonIcon, as its
    // meta-type names it. The kinds read and read_final differ only in whether the property is
    // FINAL.
    return {
        {.meta = &AbstractPageViewModel::staticMetaObject,
         .name = "AbstractPageViewModel",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "buttonRowModelChanged()",
                 "dialogChanged()",
                 "erpRowModelChanged()",
                 "screenModelChanged()",
             },
        },
        {.meta = &GlobalViewStateViewModel::staticMetaObject,
         .name = "GlobalViewStateViewModel",
         .base = "QObject",
         .info = uncreatable("GlobalViewStateViewModel"),
         .properties =
             {
                 {"erpTouchStateViewModel", "ErpTouchStateViewModel*", read_final, "erpTouchStateViewModelChanged"},
                 {"buttonViewModel", "ButtonViewModel*", read_final, "buttonViewModelChanged"},
                 {"shiftPressed", "bool", read, "shiftPressedChanged"},
                 {"dialog", "Dialog*", read_final, "dialogChanged"},
             },
         .emits =
             {
                 "erpTouchStateViewModelChanged()",
                 "buttonViewModelChanged()",
                 "shiftPressedChanged()",
                 "dialogChanged()",
             },
        },
        {.meta = &Dialog::staticMetaObject,
         .name = "Dialog",
         .base = "QObject",
         .info = uncreatable("DialogModel"),
         .properties =
             {
                 {"showing", "bool", read_final, "showingChanged"},
                 {"title", "QString", read_final, "screenTextChanged"},
                 {"description", "QString", read_final, "screenTextChanged"},
             },
         .emits =
             {
                 "buttonRowModelChanged()",
                 "screenTextChanged()",
                 "showingChanged()",
             },
        },
        {.meta = &NotificationDialog::staticMetaObject,
         .name = "NotificationDialog",
         .base = "Dialog",
         .info = uncreatable("NotificationDialog"),
         .properties =
             {
                 {"level", "int", read_final, "screenTextChanged"},
                 {"urlMessage", "QString", read_final, "screenTextChanged"},
                 {"url", "QString", read_final, "screenTextChanged"},
             },
        },
        {.meta = &GlobalNotificationModel::staticMetaObject,
         .name = "GlobalNotificationModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("GlobalNotificationModel"),
        },
        {.meta = &ButtonViewModel::staticMetaObject,
         .name = "ButtonViewModel",
         .base = "QObject",
         .info = uncreatable("ButtonViewModel"),
         .properties =
             {
                 {"button0", "SingleScreenButton*", read, "button0Changed"},
                 {"button1", "SingleScreenButton*", read, "button1Changed"},
                 {"button2", "SingleScreenButton*", read, "button2Changed"},
                 {"button3", "SingleScreenButton*", read, "button3Changed"},
                 {"button4", "SingleScreenButton*", read, "button4Changed"},
                 {"button5", "SingleScreenButton*", read, "button5Changed"},
                 {"button6", "SingleScreenButton*", read, "button6Changed"},
                 {"button7", "SingleScreenButton*", read, "button7Changed"},
                 {"dualButton01", "DualScreenButton*", read, "dualButton0Changed"},
                 {"dualButton12", "DualScreenButton*", read, "dualButton1Changed"},
                 {"dualButton23", "DualScreenButton*", read, "dualButton2Changed"},
                 {"dualButton34", "DualScreenButton*", read, "dualButton3Changed"},
                 {"dualButton45", "DualScreenButton*", read, "dualButton4Changed"},
                 {"dualButton56", "DualScreenButton*", read, "dualButton5Changed"},
                 {"dualButton67", "DualScreenButton*", read, "dualButton6Changed"},
                 {"flashState", "bool", read_final, "flashStateChanged"},
             },
         .emits =
             {
                 "flashStateChanged()",
                 "button0Changed()",
                 "button1Changed()",
                 "button2Changed()",
                 "button3Changed()",
                 "button4Changed()",
                 "button5Changed()",
                 "button6Changed()",
                 "button7Changed()",
                 "dualButton0Changed()",
                 "dualButton1Changed()",
                 "dualButton2Changed()",
                 "dualButton3Changed()",
                 "dualButton4Changed()",
                 "dualButton5Changed()",
                 "dualButton6Changed()",
             },
        },
        {.meta = &PageButtonViewModel::staticMetaObject,
         .name = "PageButtonViewModel",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "defaultStateChanged()",
                 "shiftStateChanged()",
             },
        },
        {.meta = &AbstractScreenButton::staticMetaObject,
         .name = "AbstractScreenButton",
         .base = "QObject",
         .info = uncreatable("AbstractScreenButton"),
         .properties =
             {
                 {"text", "QString", read, "textChanged"},
                 {"visible", "bool", read, "visibleChanged"},
                 {"enabled", "bool", read, "enabledChanged"},
             },
         .emits =
             {
                 "textChanged()",
                 "visibleChanged()",
                 "enabledChanged()",
             },
        },
        {.meta = &SingleScreenButton::staticMetaObject,
         .name = "SingleScreenButton",
         .base = "AbstractScreenButton",
         .info = uncreatable("SingleScreenButton"),
         .properties =
             {
                 {"checked", "bool", read, "checkedChanged"},
                 {"down", "bool", read, "downChanged"},
                 {"flashing", "bool", read, "flashingChanged"},
                 {"indicatorVisible", "bool", read, "indicatorVisibleChanged"},
                 {"indicatorEnabled", "bool", read, "indicatorEnabledChanged"},
                 {"indicatorHighlighted", "bool", read, "indicatorHighlightedChanged"},
                 {"isContainerPlugin", "bool", read_final, "isContainerPluginChanged"},
                 {"isChildPlugin", "bool", read_final, "isChildPluginChanged"},
                 {"icon", "SingleScreenButton::ButtonIcon", read_final, "iconChanged"},
             },
         .emits =
             {
                 "checkableChanged()",
                 "checkedChanged()",
                 "downChanged()",
                 "flashingChanged()",
                 "buttonTypeChanged()",
                 "indicatorVisibleChanged()",
                 "indicatorEnabledChanged()",
                 "indicatorHighlightedChanged()",
                 "isContainerPluginChanged()",
                 "isChildPluginChanged()",
                 "iconChanged()",
             },
         .enums =
             {
                 {"ButtonIcon", QMetaType::fromType<SingleScreenButton::ButtonIcon>(),
                  {{"None", 0}, {"Container", 1}, {"Container_Expandable", 2}, {"Container_Collapsible", 3},
                   {"VTS", 4}, {"VTS_Editable", 5}}},
             },
        },
        {.meta = &DualScreenButton::staticMetaObject,
         .name = "DualScreenButton",
         .base = "AbstractScreenButton",
         .info = uncreatable("DualScreenButton"),
         .properties =
             {
                 {"leftEnabled", "bool", read, "leftEnabledChanged"},
                 {"rightEnabled", "bool", read, "rightEnabledChanged"},
                 {"leftDown", "bool", read, "leftDownChanged"},
                 {"rightDown", "bool", read, "rightDownChanged"},
             },
         .emits =
             {
                 "leftEnabledChanged()",
                 "rightEnabledChanged()",
                 "leftDownChanged()",
                 "rightDownChanged()",
             },
        },
        {.meta = &ErpTouchStateViewModel::staticMetaObject,
         .name = "ErpTouchStateViewModel",
         .base = "QObject",
         .info = uncreatable("ErpTouchStateViewModel"),
         .properties =
             {
                 {"erp0Touched", "bool", read, "touched0Changed"},
                 {"erp1Touched", "bool", read, "touched1Changed"},
                 {"erp2Touched", "bool", read, "touched2Changed"},
                 {"erp3Touched", "bool", read, "touched3Changed"},
                 {"erp4Touched", "bool", read, "touched4Changed"},
                 {"erp5Touched", "bool", read, "touched5Changed"},
                 {"erp6Touched", "bool", read, "touched6Changed"},
                 {"erp7Touched", "bool", read, "touched7Changed"},
             },
         .emits =
             {
                 "touched0Changed()",
                 "touched1Changed()",
                 "touched2Changed()",
                 "touched3Changed()",
                 "touched4Changed()",
                 "touched5Changed()",
                 "touched6Changed()",
                 "touched7Changed()",
             },
        },
        {.meta = &ScreenViewModel::staticMetaObject,
         .name = "ScreenViewModel",
         .base = "QObject",
         .info = {},
         .emits =
             {
                 "focusedItemTextChanged()",
                 "textLinkedControlsChanged()",
                 "erpChanged()",
                 "buttonChanged()",
                 "buttonLinkedControlsChanged()",
                 "erpLinkedControlsChanged()",
                 "bypassScreenTextReadoutChanged()",
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
