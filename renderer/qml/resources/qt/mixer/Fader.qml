import QtQuick
import QtQuick.Shapes
import TarnCore 1.0

// The volume fader: a triangle pointing left at the meters, its top at the
// volume's height less six pixels.
VisualSlider {
    id: root

    required property color color

    // A host value that is no number draws the fader at the bottom.
    readonly property real shownPosition: position > 0 ? Math.min(position, 1) : 0

    // The triangle: as wide as the fader and 1.155 times as high, its point
    // at the left, halfway down.
    Shape {
        id: handle
        objectName: "faderHandle"
        y: (1 - root.shownPosition) * root.height - 6
        width: root.width
        height: root.width * 1.155
        antialiasing: true
        ShapePath {
            fillColor: root.color
            strokeWidth: -1
            startX: handle.width
            startY: 0
            PathLine { x: handle.width; y: handle.height }
            PathLine { x: 0; y: handle.height / 2 }
            PathLine { x: handle.width; y: 0 }
        }
    }
}
