import QtQuick
import TarnCore 1.0

// A value from 0 to 1 as a bar; bipolar, two bars whose bright part runs
// from the value to the centre.
Item {
    id: root

    property bool bipolar: false
    property real value: 0
    property int barSeperation: 6
    property real barWidth: bipolar ? (width - barSeperation) / 2 : width
    property color barColor: Style.emphasisMedium

    height: 4

    HorizontalIndicator {
        visible: !root.bipolar
        anchors.fill: parent
        color: root.barColor
        backgroundColor: Style.emphasisLow
        value: root.value
    }

    // Colours swapped, so that it is bright from the value up to its right end.
    HorizontalIndicator {
        objectName: "lowerBar"
        visible: root.bipolar
        anchors.left: parent.left
        width: root.barWidth
        height: parent.height
        color: Style.emphasisLow
        backgroundColor: root.barColor
        value: root.value < 0.5 ? root.value * 2 : 1
    }

    HorizontalIndicator {
        objectName: "upperBar"
        visible: root.bipolar
        anchors.right: parent.right
        width: root.barWidth
        height: parent.height
        color: root.barColor
        backgroundColor: Style.emphasisLow
        value: root.value > 0.5 ? (root.value - 0.5) * 2 : 0
    }
}
