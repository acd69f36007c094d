import QtQuick
import TarnCore 1.0

// The frame of one display button: filled while pressed and active, or while
// selected; a bare outline otherwise.
Rectangle {
    property bool pressed: false
    property bool selected: false
    property bool active: true

    radius: 4
    border.width: 1
    border.color: Style.surface04
    color: (pressed && active) || selected ? (active ? Style.surface04 : Style.emphasisLow) : "transparent"
}
