import QtQuick
import TarnCore 1.0

// The Buttons & Knobs tab: the template's buttons and knobs with the one
// being edited, over the settings of that control.
Item {
    id: root

    objectName: "midiTemplateTabButtonsAndKnobs"

    required property GlobalViewStateViewModel globalState
    required property MidiTemplateEditorModel editor

    readonly property ButtonsAndKnobsSettingsModel model: editor ? editor.buttonsAndKnobsSettingsModel : null
    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalState ? globalState.erpTouchStateViewModel
                                                                                 : null

    MidiTemplateEditorInfoBar {
        id: infoBar
        y: Style.infoBarTopMargin
        templateName: root.editor ? root.editor.templateName : ""
    }

    MidiTemplateSelectorButtonsAndKnobs {
        anchors.top: infoBar.bottom
        anchors.topMargin: 16
        width: root.width
        model: root.model ? root.model.buttonsAndKnobsSelector : null
    }

    SettingsParameterRow {
        anchors.bottom: parent.bottom
        x: 4
        width: 8 * Style.parameterWidth
        parameters: root.model ? root.model.erpRowModel : null
        touchState: root.erpTouchStateViewModel
        crop: true
    }
}
