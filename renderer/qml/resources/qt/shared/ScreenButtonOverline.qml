import QtQuick
import TarnCore 1.0

// The line over a plug-in button of a container or its child; the lines of
// a container and its children join into one.
Item {
    id: root

    required property SingleScreenButton buttonModel
    required property color color
    property bool isNextAChild: false

    width: 159
    height: 2
    visible: buttonModel ? buttonModel.visible && (buttonModel.isContainerPlugin || buttonModel.isChildPlugin) : false

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: root.buttonModel && root.buttonModel.isContainerPlugin && !root.buttonModel.isChildPlugin ? 2 : 0
        anchors.rightMargin: root.isNextAChild ? 0 : 2
        color: "transparent"
        border.width: 1
        border.color: root.color
    }
}
