import QtQuick
import TarnCore 1.0

// The power symbol, lit while `on`, centred in the column.
Item {
    id: root

    property bool on: false
    property color onColor: Style.emphasisHigh

    PowerButton {
        anchors.centerIn: parent
        width: 42
        height: 42
        thickness: 3
        onColor: root.onColor
        offColor: Style.emphasisLow
        on: root.on
    }
}
