import QtQuick
import TarnCore 1.0

// The label of a button over two positions: a chevron at each end, lit while
// the button and that side are active, and the text between them.
Item {
    id: root

    property bool active: true
    property color colorActive: Style.surface06
    property color colorInactive: Style.emphasisLow
    property bool leftActive: false
    property bool rightActive: false
    property string text: ""

    TarnIcon {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        icon: TarnIcons.chevronLeft
        selected: root.active && root.leftActive
        selectedColor: root.colorActive
        defaultColor: root.colorInactive
    }

    TarnText {
        anchors.centerIn: parent
        width: 226
        height: parent.height
        style: TarnFonts.body21
        elide: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.active ? root.colorActive : root.colorInactive
        text: root.text
    }

    TarnIcon {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        icon: TarnIcons.chevronRight
        selected: root.active && root.rightActive
        selectedColor: root.colorActive
        defaultColor: root.colorInactive
    }
}
