import QtQuick
import TarnCore 1.0

// The editor's info bar: the template's name at the left and a tab's own
// text at the right.
Item {
    id: root

    required property string templateName
    property string textRight: ""

    width: parent ? parent.width : 0
    implicitHeight: 56
    height: implicitHeight

    TarnText {
        objectName: "templateName"
        width: root.width / 2
        height: 24 + topPadding
        topPadding: 16
        leftPadding: 32
        style: TarnFonts.body21
        maximumLineCount: 1
        text: root.templateName
    }

    TarnText {
        objectName: "textRight"
        x: root.width / 2
        width: root.width / 2
        height: 24 + topPadding
        topPadding: 16
        rightPadding: 32
        style: TarnFonts.body21
        horizontalAlignment: Text.AlignRight
        maximumLineCount: 1
        text: root.textRight
    }
}
