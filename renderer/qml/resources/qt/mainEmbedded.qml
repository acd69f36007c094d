import QtQuick
import TarnCore 1.0

// The main screen: the application root with the renderer interface.
Window {
    id: window

    required property RendererInterface tarn

    visible: true
    width: 1280
    height: 480
    color: "black"

    AppRoot {
        tarn: window.tarn
        width: window.width
        height: window.height
        anchors.centerIn: parent
    }
}
