import QtQuick
import TarnCore 1.0

// A symbol lit while `on`.
EnumParameter {
    id: root

    property bool on: false
    property color onColor: Style.emphasisHigh
    property color offColor: Style.emphasisLow

    color: on ? onColor : offColor
}
