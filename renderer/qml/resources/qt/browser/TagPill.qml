import QtQuick
import TarnCore 1.0

// A tag name on a rounded background as wide as the text and its padding.
Rectangle {
    id: root

    property string name: ""
    property color textColor: Style.surface03
    property int horizontalPadding: 16
    property int verticalPadding: 6

    width: label.implicitWidth
    height: 36
    radius: 4
    color: Style.emphasisHigh

    FastTarnText {
        id: label
        height: parent.height
        leftPadding: root.horizontalPadding
        rightPadding: root.horizontalPadding
        topPadding: root.verticalPadding
        bottomPadding: root.verticalPadding
        verticalAlignment: Text.AlignVCenter
        textStyle: TarnFonts.body21
        color: root.textColor
        text: root.name
    }
}
