import QtQuick
import TarnCore 1.0

// The showing dialog's title and description, centred; without a background
// of its own (the pages under it are hidden while it shows).
Item {
    id: root

    required property DialogModel dialogModel

    visible: dialogModel ? dialogModel.showing : false

    Column {
        anchors.centerIn: parent
        spacing: 8

        FastTarnText {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textStyle: TarnFonts.body32
            text: root.dialogModel ? root.dialogModel.title : ""
        }
        FastTarnText {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textStyle: TarnFonts.body28
            visible: text !== ""
            text: root.dialogModel ? root.dialogModel.description : ""
        }
    }
}
