import QtQuick
import TarnCore 1.0

// The Keybed tab: its headline above the row of keybed settings; a line
// parts the velocity from the aftertouch settings, and another the
// aftertouch curve while it shows.
Item {
    id: root

    objectName: "settingsTabKeybed"

    required property GlobalViewStateViewModel globalViewState
    required property SettingsModel settings

    readonly property KeybedSettingsModel model: settings ? settings.keybedSettingsModel : null
    readonly property ErpRowModel parameters: model ? model.parameters : null

    TarnText {
        objectName: "headline"
        y: Style.headlineTopMargin
        width: parent.width
        height: Style.settingsValueTextHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        style: TarnFonts.body48
        text: "Keybed"
    }

    SettingsParameterRow {
        anchors.bottom: parent.bottom
        x: 4
        width: 8 * Style.parameterWidth
        parameters: root.parameters
        touchState: root.globalViewState ? root.globalViewState.erpTouchStateViewModel : null
        separator2Active: true
        separator4Active: root.parameters && root.parameters.erp5 ? root.parameters.erp5.visible : false
    }
}
