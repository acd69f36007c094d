import QtQuick
import TarnCore 1.0

// A value in its range as a bar; bipolar, two bars that grow from the centre
// to either side.
Item {
    id: root

    property real value: 0
    property var valueRange: [0, 1]
    property bool bipolar: false

    readonly property real min: valueRange[0]
    readonly property real max: valueRange[1]
    readonly property real mid: (min + max) / 2
    readonly property real normalizedValue: Math.abs(max - min) < Number.EPSILON ? 0.5 : (value - min) / (max - min)
    readonly property int barSeperator: 6
    readonly property real barWidth: bipolar ? (width - barSeperator) / 2 : width
    readonly property color barColor: Style.emphasisMedium
    readonly property color barBackgroundColor: Style.emphasisLow

    width: 156 - 30
    height: 4

    HorizontalIndicator {
        visible: !root.bipolar
        anchors.fill: parent
        color: root.barColor
        backgroundColor: root.barBackgroundColor
        value: root.normalizedValue
    }

    // Drawn inverted, so that it fills from its right end.
    HorizontalIndicator {
        objectName: "lowerBar"
        visible: root.bipolar
        anchors.left: parent.left
        width: root.barWidth
        height: parent.height
        color: root.barBackgroundColor
        backgroundColor: root.barColor
        value: root.value < root.mid ? root.normalizedValue * 2 : 1
    }

    HorizontalIndicator {
        objectName: "upperBar"
        visible: root.bipolar
        anchors.right: parent.right
        width: root.barWidth
        height: parent.height
        color: root.barColor
        backgroundColor: root.barBackgroundColor
        value: root.value > root.mid ? (root.normalizedValue - 0.5) * 2 : 0
    }
}
