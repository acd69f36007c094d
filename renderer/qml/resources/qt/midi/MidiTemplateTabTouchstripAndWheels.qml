import QtQuick
import TarnCore 1.0

// The Touch Strip & Wheels tab: the three controls with the one being
// edited, over its settings.
Item {
    id: root

    objectName: "midiTemplateTabTouchstripAndWheels"

    required property GlobalViewStateViewModel globalState
    required property MidiTemplateEditorModel editor

    readonly property TouchstripWheelsSettingsModel model: editor ? editor.touchstripWheelsSettingsModel : null
    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalState ? globalState.erpTouchStateViewModel
                                                                                 : null

    MidiTemplateEditorInfoBar {
        y: Style.infoBarTopMargin
        templateName: root.editor ? root.editor.templateName : ""
    }

    MidiTemplateSelectorTouchstripAndWheels {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: row.top
        anchors.bottomMargin: 50
        width: 556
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
