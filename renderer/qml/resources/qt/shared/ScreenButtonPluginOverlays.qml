import QtQuick
import TarnCore 1.0

// The plug-in pictures over the eight buttons.
Item {
    id: root

    required property ButtonViewModel buttonModel

    implicitWidth: overlays.implicitWidth
    implicitHeight: overlays.implicitHeight

    Row {
        id: overlays
        spacing: 0

        Repeater {
            model: 8

            ScreenButtonPluginOverlay {
                required property int index
                buttonModel: root.buttonModel ? root.buttonModel["button" + index] : null
            }
        }
    }
}
