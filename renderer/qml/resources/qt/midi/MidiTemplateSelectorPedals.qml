import QtQuick
import TarnCore 1.0

// The four pedal inputs side by side, the one being edited filled. Its
// frame is also the touch strip and wheels selector's.
Row {
    id: root

    required property PedalsSettingsModel model

    readonly property int currentPedal: model ? model.currentPedal : -1

    // A control with its name near the top and its picture near the bottom.
    component SelectorFrame: Rectangle {
        required property string label
        required property url picture
        property color labelColor: "white"

        width: 180
        height: 176
        radius: 4
        border.width: 1
        border.color: Style.surface04

        TarnText {
            y: 27
            width: parent.width
            height: 24
            style: TarnFonts.body21
            color: parent.labelColor
            horizontalAlignment: Text.AlignHCenter
            text: parent.label
        }

        Image {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 23
            width: parent.width
            height: 84
            fillMode: Image.PreserveAspectFit
            source: parent.picture
        }
    }

    spacing: 8

    Repeater {
        model: ["Sustain", "Expression", "Assign 1", "Assign 2"]

        SelectorFrame {
            required property int index
            required property string modelData

            objectName: "pedal" + index
            label: modelData
            picture: "qrc:///qt/qml/TarnCore/resources/qt/images/midi/pedal.webp"
            color: root.currentPedal === index ? Style.surface02 : "black"
        }
    }
}
