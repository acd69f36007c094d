import QtQuick
import TarnCore 1.0

// The volume fader: a triangle pointing left at the meters, its top at the
// volume's height less six pixels.
VisualSlider {
    id: root

    required property color color

    // A host value that is no number draws the fader at the bottom.
    readonly property real shownPosition: position > 0 ? Math.min(position, 1) : 0

    // The triangle is the left half of a diamond centred on the right edge,
    // clipped to its box: as wide as the fader and 1.155 times as high.
    Item {
        id: handle

        objectName: "faderHandle"
        y: (1 - root.shownPosition) * root.height - 6
        width: root.width
        height: root.width * 1.155
        clip: true

        Rectangle {
            id: diamond

            readonly property real side: handle.width * Math.SQRT2

            x: handle.width - side / 2
            y: handle.height / 2 - side / 2
            width: side
            height: side
            antialiasing: true
            color: root.color
            transform: [
                Rotation {
                    origin.x: diamond.side / 2
                    origin.y: diamond.side / 2
                    angle: 45
                },
                Scale {
                    origin.x: diamond.side / 2
                    origin.y: diamond.side / 2
                    yScale: handle.height / 2 / handle.width
                }
            ]
        }
    }
}
