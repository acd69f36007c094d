import QtQuick
import TarnCore 1.0

// The mixer's info bar: the selected track and its plug-in's preset at the
// left, the DAW's tempo at the right.
Item {
    id: root

    required property MixerModel mixerModel

    readonly property string trackName: mixerModel ? mixerModel.selectedTrackName : ""
    readonly property string presetName: mixerModel ? mixerModel.selectedPluginPresetName : ""

    implicitHeight: 56

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: 32
        spacing: 10

        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            style: TarnFonts.body21
            maximumLineCount: 1
            text: root.trackName
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trackName !== "" && root.presetName !== ""
            width: 4
            height: 4
            radius: 2
            color: Style.surface06
        }
        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            style: TarnFonts.body21
            maximumLineCount: 1
            text: root.presetName
        }
    }

    TarnText {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        style: TarnFonts.body21
        horizontalAlignment: Text.AlignRight
        maximumLineCount: 1
        text: root.mixerModel ? root.mixerModel.dawTempo : ""
    }
}
