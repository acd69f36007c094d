import QtQuick
import TarnCore 1.0

// The Keyzones tab: every key in its zone's colour with the current zone's
// range marked, over the zone's settings; the info bar names the range of
// an enabled zone.
Item {
    id: root

    objectName: "midiTemplateTabKeyzones"

    required property GlobalViewStateViewModel globalState
    required property MidiTemplateEditorModel editor

    readonly property KeyzonesSettingsModel model: editor ? editor.keyzonesSettingsModel : null
    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalState ? globalState.erpTouchStateViewModel
                                                                                 : null
    readonly property KeyzoneAssignment assignment: model ? model.currentAssignment : null

    MidiTemplateEditorInfoBar {
        y: Style.infoBarTopMargin
        templateName: root.editor ? root.editor.templateName : ""
        textRight: root.assignment && !root.assignment.isDisabled
                   ? "Keyzone %1 - %2".arg(root.assignment.lowerKeyString).arg(root.assignment.upperKeyString)
                   : ""
    }

    KeyzonesView {
        y: Style.headlineTopMargin
        width: root.width
        height: row.y - y
        model: root.model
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
