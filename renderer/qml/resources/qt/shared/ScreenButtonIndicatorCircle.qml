import QtQuick
import TarnCore 1.0

// A button's indicator: a dot, lit while enabled, ringed while highlighted.
Item {
    id: root

    required enabled
    required property bool highlighted
    property color color: enabled ? Style.tkcyan : Style.emphasisMedium

    width: 16
    height: 16

    Rectangle {
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 8
        color: root.color
    }

    Rectangle {
        anchors.centerIn: parent
        visible: root.highlighted
        width: 28
        height: 28
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: root.color
    }
}
