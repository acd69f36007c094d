import QtQuick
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

    // The arrow is the upper half of a diamond centred on the bottom edge,
    // clipped to its 12 x 12 box.
    Item {
        id: arrow

        objectName: "panArrow"
        visible: root.isActiveChannel
        x: (root.shownValue / 2 + 0.5) * root.width - width / 2
        y: 8
        width: 12
        height: 12
        clip: true

        Rectangle {
            id: diamond

            readonly property real side: arrow.width / Math.SQRT2

            x: arrow.width / 2 - side / 2
            y: arrow.height - side / 2
            width: side
            height: side
            antialiasing: true
            color: root.colorFaderArrow
            transform: [
                Rotation {
                    origin.x: diamond.side / 2
                    origin.y: diamond.side / 2
                    angle: 45
                },
                Scale {
                    origin.x: diamond.side / 2
                    origin.y: diamond.side / 2
                    yScale: 2 * arrow.height / arrow.width
                }
            ]
        }
    }
}
