import QtQuick
import TarnCore 1.0

// "current/total", right-aligned on a background that fades in from the left.
Rectangle {
    id: root

    required property int currentPage
    required property int numberOfPages

    width: label.implicitWidth + 30
    height: label.implicitHeight
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: "transparent" }
        GradientStop { position: 0.7; color: Style.surface00 }
    }

    TarnText {
        id: label
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        text: root.currentPage + "/" + root.numberOfPages
    }
}
