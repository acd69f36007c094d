import QtQuick
import TarnCore 1.0

// Shown while the coprocessor firmware or the boot-image package is updated.
Window {
    visible: true
    width: 1280
    height: 480
    color: "black"

    Updating {
        anchors.fill: parent
    }
}
