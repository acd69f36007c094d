import QtQuick
import TarnCore 1.0

// The left and right levels as two thin bars, one above the other.
Item {
    id: root

    property real left_value: 0.8
    property real right_value: 0.6

    width: 152
    height: 24

    Column {
        anchors.centerIn: parent
        spacing: 2

        HorizontalIndicator {
            width: root.width
            height: 11
            color: "#7FFFFFFF"
            backgroundColor: "#33FFFFFF"
            value: root.left_value
        }
        HorizontalIndicator {
            width: root.width
            height: 11
            color: "#7FFFFFFF"
            backgroundColor: "#33FFFFFF"
            value: root.right_value
        }
    }
}
