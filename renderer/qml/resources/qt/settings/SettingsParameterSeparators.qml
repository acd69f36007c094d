import QtQuick
import TarnCore 1.0

// The vertical lines between the encoder columns of a settings row, each
// shown while its flag is on: line N at N steps from the left.
Item {
    id: root

    property bool separator0Active: false
    property bool separator1Active: false
    property bool separator2Active: false
    property bool separator3Active: false
    property bool separator4Active: false
    property bool separator5Active: false
    property bool separator6Active: false
    property bool separator7Active: false
    property bool separator8Active: false
    property color color: Style.surface04
    property int step: Style.parameterWidth

    readonly property var active: [separator0Active, separator1Active, separator2Active, separator3Active,
        separator4Active, separator5Active, separator6Active, separator7Active, separator8Active]

    Repeater {
        model: 9

        Rectangle {
            required property int index

            x: index * root.step
            width: 1
            height: root.height
            visible: root.active[index]
            color: root.color
        }
    }
}
