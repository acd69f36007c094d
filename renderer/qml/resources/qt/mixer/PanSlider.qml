import QtQuick
import QtQuick.Shapes
import TarnCore 1.0

// The pan of a channel from -1 (left) to 1 (right): a bar filled from the
// centre towards the side of the value, and an arrow below it pointing up at
// the value. An empty channel shows only the dark bar.
VisualSlider {
    id: root

    required property color colorBackground
    required property color colorFaderRectangle
    required property color colorFaderArrow
    required property bool isActiveChannel

    // A host value that is no number draws the centre.
    readonly property real shownValue: value >= -1 && value <= 1 ? value : 0

    min: -1
    max: 1

    Rectangle {
        anchors.fill: parent
        color: root.isActiveChannel ? root.colorBackground : MixerStyle.emptyChannelColor
    }

    Rectangle {
        objectName: "panFill"
        visible: root.isActiveChannel
        x: root.shownValue >= 0 ? root.width / 2 : root.width / 2 - width
        width: Math.abs(root.shownValue) * root.width / 2
        height: root.height
        color: root.colorFaderRectangle
    }

    // The arrow: a triangle of 12 x 12, its apex at the top centre, right
    // below the bar, so that it stays clear of the pan label's letters.
    Shape {
        id: arrow
        objectName: "panArrow"
        visible: root.isActiveChannel
        x: (root.shownValue / 2 + 0.5) * root.width - width / 2
        y: root.height
        width: 12
        height: 12
        antialiasing: true
        ShapePath {
            fillColor: root.colorFaderArrow
            strokeWidth: -1
            startX: arrow.width / 2
            startY: 0
            PathLine { x: arrow.width; y: arrow.height }
            PathLine { x: 0; y: arrow.height }
            PathLine { x: arrow.width / 2; y: 0 }
        }
    }
}
