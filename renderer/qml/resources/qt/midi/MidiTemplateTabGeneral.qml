import QtQuick
import TarnCore 1.0

// The General tab: its headline centred above the template's general
// settings.
Item {
    id: root

    objectName: "midiTemplateTabGeneral"

    required property GlobalViewStateViewModel globalState
    required property MidiTemplateEditorModel editor

    readonly property MidiTemplateGeneralSettingsModel model: editor ? editor.generalTemplateSettingsModel : null
    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalState ? globalState.erpTouchStateViewModel
                                                                                 : null

    Item {
        id: area

        anchors.fill: parent
        anchors.topMargin: Style.headlineTopMargin

        TarnText {
            objectName: "headline"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.floor((area.height - row.height - implicitHeight) / 2)
            style: TarnFonts.body48
            text: "MIDI Template General Settings"
        }
    }

    SettingsParameterRow {
        id: row
        anchors.bottom: parent.bottom
        x: 4
        width: 8 * Style.parameterWidth
        parameters: root.model ? root.model.erpRowModel : null
        touchState: root.erpTouchStateViewModel
    }
}
