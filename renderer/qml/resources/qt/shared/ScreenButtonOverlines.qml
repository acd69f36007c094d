import QtQuick
import TarnCore 1.0

// The overlines of the eight buttons, one per column.
Row {
    id: root

    required property ButtonViewModel buttonModel
    required property color color

    spacing: 0

    Repeater {
        model: 8

        // A hidden overline keeps its column.
        Item {
            id: column

            required property int index
            readonly property SingleScreenButton next: index < 7 && root.buttonModel ? root.buttonModel["button" + (index + 1)] : null

            width: 159
            height: 2

            ScreenButtonOverline {
                buttonModel: root.buttonModel ? root.buttonModel["button" + column.index] : null
                color: root.color
                isNextAChild: column.next ? column.next.isChildPlugin : false
            }
        }
    }
}
