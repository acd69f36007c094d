import QtQuick

// The main screen until the screen's pages exist.
Window {
    visible: true
    width: 1280
    height: 480
    color: "black"

    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 48
        text: "Tamsor K MK3"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 64
        visible: firmwareUpdateFailed
        color: "white"
        font.pixelSize: 36
        text: "The firmware update failed. It is tried again at the next start."
    }
}
