import QtQuick
import TarnCore 1.0

// The Pedals tab: the four pedal inputs with the one being edited, over its
// settings.
Item {
    id: root

    objectName: "midiTemplateTabPedals"

    required property GlobalViewStateViewModel globalState
    required property MidiTemplateEditorModel editor

    readonly property PedalsSettingsModel model: editor ? editor.pedalsSettingsModel : null
    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalState ? globalState.erpTouchStateViewModel
                                                                                 : null

    MidiTemplateEditorInfoBar {
        y: Style.infoBarTopMargin
        templateName: root.editor ? root.editor.templateName : ""
    }

    MidiTemplateSelectorPedals {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: row.top
        anchors.bottomMargin: 50
        width: 744
        height: 176
        model: root.model
    }

    SettingsParameterRow {
        id: row
        anchors.bottom: parent.bottom
        x: 4
        width: 8 * Style.parameterWidth
        parameters: root.model ? root.model.erpRowModel : null
        touchState: root.erpTouchStateViewModel
        crop: true
    }
}
