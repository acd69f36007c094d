import QtQuick
import TarnCore 1.0

// The touch strip and the two wheels side by side, the one being edited
// filled.
Row {
    id: root

    required property TouchstripWheelsSettingsModel model

    spacing: 8

    MidiTemplateSelectorPedals.SelectorFrame {
        objectName: "touchstrip"
        label: "Touch Strip"
        labelColor: Style.emphasisHigh
        picture: "qrc:///qt/qml/TarnCore/resources/qt/images/midi/touchstrip.webp"
        color: root.model && root.model.isTouchstripPage ? Style.surface02 : Style.surface00
    }

    MidiTemplateSelectorPedals.SelectorFrame {
        objectName: "pitchWheel"
        label: "Pitch Wheel"
        labelColor: Style.emphasisHigh
        picture: "qrc:///qt/qml/TarnCore/resources/qt/images/midi/wheel.webp"
        color: root.model && root.model.isPitchWheelPage ? Style.surface02 : Style.surface00
    }

    MidiTemplateSelectorPedals.SelectorFrame {
        objectName: "modWheel"
        label: "Mod Wheel"
        labelColor: Style.emphasisHigh
        picture: "qrc:///qt/qml/TarnCore/resources/qt/images/midi/wheel.webp"
        color: root.model && root.model.isModWheelPage ? Style.surface02 : Style.surface00
    }
}
