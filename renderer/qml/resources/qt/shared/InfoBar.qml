import QtQuick
import TarnCore 1.0

// The focused instance's track number badge, track name, preset name and
// status, each shown only while it has a text, separated by dots.
Item {
    id: root

    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel
    property color trackNumberBackgroundColor: Style.surface00
    property real trackNumberBackgroundOpacity: Style.translucency00

    readonly property int trackNumber: instanceClientState ? instanceClientState.trackNumber : -1
    readonly property string trackName: {
        const own = instanceClientState ? instanceClientState.trackName : ""
        return own !== "" ? own : (mixerModel ? mixerModel.selectedTrackName : "")
    }
    readonly property string presetName: instanceClientState ? instanceClientState.presetName : ""
    readonly property string statusMessage: instanceClientState ? instanceClientState.statusMessage : ""

    implicitHeight: 56
    implicitWidth: texts.x + (texts.visible ? texts.implicitWidth : 0)

    Rectangle {
        id: badge
        visible: root.trackNumber > -1
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(number.implicitWidth + 12, 32)
        height: 32
        radius: 4
        color: root.trackNumberBackgroundColor
        opacity: root.trackNumberBackgroundOpacity
    }

    TarnText {
        id: number
        visible: badge.visible
        anchors.centerIn: badge
        style: TarnFonts.body21
        text: root.trackNumber
    }

    Row {
        id: texts
        x: badge.visible ? badge.width + 16 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        visible: root.trackName !== "" || root.presetName !== "" || root.statusMessage !== ""

        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            style: TarnFonts.body21
            maximumLineCount: 1
            text: root.trackName
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trackName !== "" && (root.presetName !== "" || root.statusMessage !== "")
            width: 4
            height: 4
            radius: 2
            color: Style.surface06
        }
        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            style: TarnFonts.body21
            text: root.presetName
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.presetName !== "" && root.statusMessage !== ""
            width: 4
            height: 4
            radius: 2
            color: Style.surface06
        }
        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            style: TarnFonts.boldItalic21
            text: root.statusMessage
        }
    }
}
