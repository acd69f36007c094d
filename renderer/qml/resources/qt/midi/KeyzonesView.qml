import QtQuick
import QtQuick.Shapes
import TarnCore 1.0

// Every key of the 128 notes in its zone's colour, the black keys in a row
// above the white ones, the octave labels under them and four corner marks
// around the selected range.
Item {
    id: root

    required property KeyzonesSettingsModel model

    property int keyHeight: 72
    property int keyWidth: 12
    property int keySpacing: 4
    property int keyboardRowVerticalSpacing: 8
    property int selectionIndicatorSize: 10
    property int selectionIndicatorHorizontalSpacing: 2
    property int selectionIndicatorVerticalSpacing: 4

    readonly property int keyStep: keyWidth + keySpacing
    readonly property int keyboardWidth: Math.max(0, keyStep * whiteKeys.count - keySpacing)
    readonly property int rowOffset: (keyHeight + keyboardRowVerticalSpacing) / 2

    function keyX(note) {
        return root.model ? root.model.getXCoordinateForKey(note, root.keyWidth, root.keySpacing) : 0
    }

    Item {
        id: whiteRow
        objectName: "whiteKeys"
        x: Math.floor((root.width - root.keyboardWidth) / 2)
        y: root.height / 2 + root.rowOffset - root.keyHeight / 2
        width: root.keyboardWidth
        height: root.keyHeight

        Repeater {
            id: whiteKeys
            model: root.model ? root.model.whiteKeys : null

            Rectangle {
                required property int index
                required property color colorItem

                x: index * root.keyStep
                width: root.keyWidth
                height: root.keyHeight
                radius: 2
                color: colorItem
            }
        }
    }

    Item {
        id: blackRow
        objectName: "blackKeys"
        x: whiteRow.x + root.keyStep / 2
        y: root.height / 2 - root.rowOffset - root.keyHeight / 2
        width: Math.max(0, root.keyboardWidth - root.keyStep)
        height: root.keyHeight

        Repeater {
            model: root.model ? root.model.blackKeys : null

            Rectangle {
                required property int index
                required property color colorItem

                x: root.model ? root.model.getXCoordinateForBlackKey(index, root.keyWidth, root.keySpacing) : 0
                width: root.keyWidth
                height: root.keyHeight
                radius: 2
                color: colorItem
            }
        }
    }

    Repeater {
        model: 11

        TarnText {
            required property int index

            objectName: "octaveLabel" + index
            x: whiteRow.x + root.keyX(index * 12)
            y: whiteRow.y + whiteRow.height + 14
            height: 16
            style: TarnFonts.body14
            text: "C" + (index - 2)
        }
    }

    Item {
        id: selection
        objectName: "selection"

        readonly property int firstX: root.keyX(root.model ? root.model.firstSelectedKeyIndex : 0)
        readonly property int lastX: root.keyX(root.model ? root.model.lastSelectedKeyIndex : 0)
        readonly property int size: root.selectionIndicatorSize
        readonly property int gap: root.selectionIndicatorHorizontalSpacing

        visible: root.model !== null
        x: root.width / 2 - root.keyboardWidth / 2 - size - gap + firstX
        width: lastX + root.keyWidth + 2 * gap + 2 * size - firstX
        height: 2 * root.keyHeight + root.keyboardRowVerticalSpacing + 2 * size
                + 2 * root.selectionIndicatorVerticalSpacing
        anchors.verticalCenter: parent.verticalCenter

        // A right triangle in its box, the right angle at the box's corner
        // nearest the selected keys, its legs along the box's edges, running
        // outward.
        component CornerMark: Shape {
            id: mark
            required property bool atRight
            required property bool atBottom

            readonly property int cornerX: atRight ? 0 : width
            readonly property int cornerY: atBottom ? 0 : height

            x: atRight ? selection.width - width : 0
            y: atBottom ? selection.height - height : 0
            width: selection.size
            height: selection.size
            antialiasing: true

            ShapePath {
                fillColor: "white"
                strokeWidth: -1
                PathPolyline {
                    path: [Qt.point(mark.cornerX, mark.cornerY), Qt.point(mark.width - mark.cornerX, mark.cornerY),
                           Qt.point(mark.cornerX, mark.height - mark.cornerY)]
                }
            }
        }

        CornerMark { objectName: "topLeftMark"; atRight: false; atBottom: false }
        CornerMark { objectName: "topRightMark"; atRight: true; atBottom: false }
        CornerMark { objectName: "bottomLeftMark"; atRight: false; atBottom: true }
        CornerMark { objectName: "bottomRightMark"; atRight: true; atBottom: true }
    }
}
