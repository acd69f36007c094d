/*
 * Builds the table of expected Qt meta-object facts for the MIDI template browser, the template
 * editor with its tab models, and the standalone MIDI page. The editor row is the hub: it exposes
 * five settings models as constant pointers, and each of those has its own row, as do the helper
 * objects they hand out, such as ButtonsAndKnobsSelector, KeyzoneAssignment and ColorList. All
 * five settings models also expose an erpRowModel, which ties them to the ErpRowModel row in
 * encoder_row_and_value_classes. Every entry sets a class's static meta-object beside written
 * strings, so the table can be built without any template being loaded.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"
#include "viewmodels/midi_templates/keyzone_assignment.hpp"
#include "viewmodels/midi_templates/keyzones_settings_model.hpp"
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"
#include "viewmodels/midi_templates/midi_template_editor_model.hpp"
#include "viewmodels/midi_templates/midi_template_general_settings_model.hpp"
#include "viewmodels/midi_templates/midi_template_list_model.hpp"
#include "viewmodels/midi_templates/pedals_settings_model.hpp"
#include "viewmodels/midi_templates/touchstrip_wheels_settings_model.hpp"

// The MIDI template browser and editor, its tabs and the standalone MIDI page.
namespace vq::odr::renderer::contract {

// Returns the rows by value, with meta pointers that outlive the vector because they refer to
// static objects. The class types are checked by the compiler, but property, type and signal names
// are plain strings: renaming a C++ class breaks the build here, whereas renaming a property or
// signal does not and leaves the row out of date. Signatures are written in full, so a trailing
// const, as in activeTemplateChanged() const, and parameter names, as in valueIndexChanged(int
// erpIndex, int valueIndex), are part of the text. The dataChanged() of MidiTemplateListModel
// takes no arguments and so differs from the signal of that name in QAbstractItemModel.
std::vector<contract_class> midi_template_classes()
{
    using enum access;
    // The string passed to uncreatable is separate from .name: the first row has
    // MidiTemplateBrowser in one and MidiTemplateBrowserModel in the other, so neither can be
    // derived from the other. Signals do not map one to one onto properties.
    // ButtonsAndKnobsSelector has 18 of each, yet currentRow and currentColumn share
    // viewStateModelChanged, and currentItemTextChanged backs none. The access of erpRowModel
    // differs by tab: constant for the touchstrip and wheels, constant_final for the general tab,
    // read_final with a signal for the other three, so copying that line between rows needs care.
    // The editor's tab is typed int, although the Tab enum is scoped and one byte.
    return {
        {.meta = &MidiTemplateBrowserModel::staticMetaObject,
         .name = "MidiTemplateBrowserModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("MidiTemplateBrowser"),
         .properties =
             {
                 {"midiTemplates", "MidiTemplateListModel*", constant_final},
                 {"exportMode", "bool", read, "exportModeChanged"},
             },
         .emits =
             {
                 "importExportAvailableChanged()",
                 "exportModeChanged()",
                 "anySelectedToExportChanged()",
             },
        },
        {.meta = &MidiTemplateListModel::staticMetaObject,
         .name = "MidiTemplateListModel",
         .base = "QAbstractListModel",
         .info = uncreatable("MidiTemplateListModel"),
         .properties =
             {
                 {"numberOfMidiTemplates", "int", read_final, "dataChanged"},
                 {"selectedIndex", "int", read_final, "selectedIndexChanged"},
                 {"activeIndex", "int", read_final, "activeTemplateChanged"},
                 {"selectedTemplateName", "QString", read_final, "selectedTemplateNameChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectedIndexChanged()",
                 "activeTemplateChanged() const",
                 "selectedTemplateNameChanged() const",
             },
        },
        {.meta = &MidiTemplateItem::staticMetaObject,
         .name = "MidiTemplateItem",
         .base = "QObject",
         .info = uncreatable("MidiTemplateItem"),
         .properties =
             {
                 {"name", "QString", read_final, "dataChanged"},
                 {"selected", "bool", read_final, "dataChanged"},
             },
         .emits =
             {
                 "dataChanged()",
             },
        },
        {.meta = &MidiTemplateEditorModel::staticMetaObject,
         .name = "MidiTemplateEditorModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("MidiTemplateEditorModel"),
         .properties =
             {
                 {"templateName", "QString", read, "templateNameChanged"},
                 {"tab", "int", read, "viewStateModelChanged"},
                 {"buttonsAndKnobsSettingsModel", "ButtonsAndKnobsSettingsModel*", constant},
                 {"pedalsSettingsModel", "PedalsSettingsModel*", constant},
                 {"touchstripWheelsSettingsModel", "TouchstripWheelsSettingsModel*", constant},
                 {"keyzonesSettingsModel", "KeyzonesSettingsModel*", constant},
                 {"generalTemplateSettingsModel", "MidiTemplateGeneralSettingsModel*", constant},
             },
         .emits =
             {
                 "viewStateModelChanged()",
                 "templateNameChanged()",
             },
         .enums =
             {
                 {"Tab", QMetaType::fromType<MidiTemplateEditorModel::Tab>(),
                  {{"ButtonsAndKnobs", 0}, {"Pedals", 1}, {"TouchstripAndWheels", 2}, {"Keyzones", 3},
                   {"General", 4}}, scoped, one_byte},
             },
        },
        {.meta = &ButtonsAndKnobsSettingsModel::staticMetaObject,
         .name = "ButtonsAndKnobsSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("ButtonsAndKnobsSettingsModel"),
         .properties =
             {
                 {"buttonsAndKnobsSelector", "ButtonsAndKnobsSelector*", constant},
                 {"erpRowModel", "ErpRowModel*", read_final, "viewStateModelChanged"},
             },
         .emits =
             {
                 "viewStateModelChanged()",
             },
        },
        {.meta = &ButtonsAndKnobsSelector::staticMetaObject,
         .name = "ButtonsAndKnobsSelector",
         .base = "QObject",
         .info = uncreatable("ButtonsAndKnobsSelector"),
         .properties =
             {
                 {"knob1", "QString", read_final, "knob1Changed"},
                 {"knob2", "QString", read_final, "knob2Changed"},
                 {"knob3", "QString", read_final, "knob3Changed"},
                 {"knob4", "QString", read_final, "knob4Changed"},
                 {"knob5", "QString", read_final, "knob5Changed"},
                 {"knob6", "QString", read_final, "knob6Changed"},
                 {"knob7", "QString", read_final, "knob7Changed"},
                 {"knob8", "QString", read_final, "knob8Changed"},
                 {"button1", "QString", read_final, "button1Changed"},
                 {"button2", "QString", read_final, "button2Changed"},
                 {"button3", "QString", read_final, "button3Changed"},
                 {"button4", "QString", read_final, "button4Changed"},
                 {"button5", "QString", read_final, "button5Changed"},
                 {"button6", "QString", read_final, "button6Changed"},
                 {"button7", "QString", read_final, "button7Changed"},
                 {"button8", "QString", read_final, "button8Changed"},
                 {"currentRow", "int", read_final, "viewStateModelChanged"},
                 {"currentColumn", "int", read_final, "viewStateModelChanged"},
             },
         .emits =
             {
                 "knob1Changed()",
                 "knob2Changed()",
                 "knob3Changed()",
                 "knob4Changed()",
                 "knob5Changed()",
                 "knob6Changed()",
                 "knob7Changed()",
                 "knob8Changed()",
                 "button1Changed()",
                 "button2Changed()",
                 "button3Changed()",
                 "button4Changed()",
                 "button5Changed()",
                 "button6Changed()",
                 "button7Changed()",
                 "button8Changed()",
                 "viewStateModelChanged()",
                 "currentItemTextChanged()",
             },
         .enums =
             {
                 {"CurrentLayer", QMetaType::fromType<ButtonsAndKnobsSelector::CurrentLayer>(),
                  {{"Buttons", 0}, {"Knobs", 1}}},
             },
        },
        {.meta = &PedalsSettingsModel::staticMetaObject,
         .name = "PedalsSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("PedalsSettingsModel"),
         .properties =
             {
                 {"currentPedal", "int", read_final, "viewStateModelChanged"},
                 {"pedalName", "QString", read_final, "viewStateModelChanged"},
                 {"erpRowModel", "ErpRowModel*", read_final, "viewStateModelChanged"},
             },
         .emits =
             {
                 "assignmentChanged()",
                 "viewStateModelChanged()",
             },
        },
        {.meta = &TouchstripWheelsSettingsModel::staticMetaObject,
         .name = "TouchstripWheelsSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("TouchstripWheelsSettingsModel"),
         .properties =
             {
                 {"erpRowModel", "ErpRowModel*", constant},
                 {"isTouchstripPage", "bool", read_final, "viewStateModelChanged"},
                 {"isPitchWheelPage", "bool", read_final, "viewStateModelChanged"},
                 {"isModWheelPage", "bool", read_final, "viewStateModelChanged"},
             },
         .emits =
             {
                 "viewStateModelChanged()",
             },
        },
        {.meta = &KeyzonesSettingsModel::staticMetaObject,
         .name = "KeyzonesSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("KeyzonesSettingsModel"),
         .properties =
             {
                 {"blackKeys", "ColorList*", constant},
                 {"whiteKeys", "ColorList*", constant},
                 {"firstSelectedKeyIndex", "int", read_final, "firstSelectedKeyIndexChanged"},
                 {"lastSelectedKeyIndex", "int", read_final, "lastSelectedKeyIndexChanged"},
                 {"isLowerKeyEditable", "bool", read_final, "isLowerKeyEditableChanged"},
                 {"isUpperKeyEditable", "bool", read_final, "isUpperKeyEditableChanged"},
                 {"currentAssignment", "KeyzoneAssignment*", read_final, "currentAssignmentChanged"},
                 {"erpRowModel", "ErpRowModel*", read_final, "currentAssignmentChanged"},
             },
         .emits =
             {
                 "firstSelectedKeyIndexChanged()",
                 "lastSelectedKeyIndexChanged()",
                 "isLowerKeyEditableChanged()",
                 "isUpperKeyEditableChanged()",
                 "currentAssignmentChanged()",
                 "valueIndexChanged(int erpIndex, int valueIndex)",
             },
         .methods =
             {
                 "invokable int getXCoordinateForBlackKey(int blackKeyIndex, int keyWidth, int keySpacing) const",
                 "invokable int getXCoordinateForKey(int keyIndex, int keyWidth, int keySpacing) const",
             },
        },
        {.meta = &KeyzoneAssignment::staticMetaObject,
         .name = "KeyzoneAssignment",
         .base = "QObject",
         .info = uncreatable("KeyzoneAssignment"),
         .properties =
             {
                 {"isDisabled", "bool", read_final, "isDisabledChanged"},
                 {"lowerKeyString", "QString", read_final, "lowerKeyChanged"},
                 {"upperKeyString", "QString", read_final, "upperKeyChanged"},
             },
         .emits =
             {
                 "isDisabledChanged()",
                 "lowerKeyChanged()",
                 "upperKeyChanged()",
                 "velocityCurveListChanged()",
             },
        },
        {.meta = &ColorList::staticMetaObject,
         .name = "ColorList",
         .base = "QAbstractListModel",
         .info = uncreatable("ColorList"),
         .enums =
             {
                 {"Roles", QMetaType::fromType<ColorList::Roles>(), {{"ColorItem", 0}}},
             },
        },
        {.meta = &MidiTemplateGeneralSettingsModel::staticMetaObject,
         .name = "MidiTemplateGeneralSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("MidiTemplateGeneralSettingsModel"),
         .properties =
             {
                 {"erpRowModel", "ErpRowModel*", constant_final},
             },
        },
        {.meta = &StandaloneMIDIViewModel::staticMetaObject,
         .name = "StandaloneMIDIViewModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("StandaloneMIDIViewModel"),
         .properties =
             {
                 {"name", "QString", read, "templateChanged"},
                 {"imageData", "QString", member, "templateChanged"},
                 {"hideName", "bool", member, "templateChanged"},
                 {"parameters", "ErpRowModel*", constant},
             },
         .emits =
             {
                 "templateChanged()",
                 "currentPageChanged()",
                 "numPagesChanged()",
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
