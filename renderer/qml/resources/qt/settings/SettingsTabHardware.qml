import QtQuick
import TarnCore 1.0

// The Hardware tab: its headline centred above the row of hardware settings,
// whose pairs of columns are parted by lines.
Item {
    id: root

    objectName: "settingsTabHardware"

    required property GlobalViewStateViewModel globalViewState
    required property SettingsModel settings
    required property DeviceInfoModel deviceInfo

    readonly property HardwareSettingsModel model: settings ? settings.hardwareSettingsModel : null

    Item {
        id: area

        anchors.fill: parent
        anchors.topMargin: Style.headlineTopMargin

        TarnText {
            objectName: "headline"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.floor((area.height - row.height - implicitHeight) / 2)
            style: TarnFonts.body48
            text: "Hardware"
        }
    }

    SettingsParameterRow {
        id: row

        anchors.bottom: parent.bottom
        x: 4
        width: 8 * Style.parameterWidth
        parameters: root.model ? root.model.parameters : null
        touchState: root.globalViewState ? root.globalViewState.erpTouchStateViewModel : null
        separator2Active: true
        separator4Active: true
        separator6Active: true
    }
}
