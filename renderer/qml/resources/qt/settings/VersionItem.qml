import QtQuick
import TarnCore 1.0

// One version line: the part's name in the caption style over its version.
Item {
    id: root

    property string name: ""
    property string version: ""

    implicitWidth: Math.max(nameText.implicitWidth, versionText.implicitWidth)
    implicitHeight: nameText.implicitHeight + versionText.implicitHeight

    TarnText {
        id: nameText

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        text: root.name
    }

    TarnText {
        id: versionText

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: nameText.bottom
        style: TarnFonts.body28
        text: root.version
    }
}
