import QtQuick

// Shown while the coprocessor firmware or the boot-image package is updated.
Window {
    visible: true
    width: 1280
    height: 480
    color: "black"

    Text {
        x: 64
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.pixelSize: 48
        text: "Updating..."
    }

    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 64
        color: "white"
        font.pixelSize: 36
        wrapMode: Text.WordWrap
        text: "Do not disconnect the power supply or turn off keyboard."
    }
}
