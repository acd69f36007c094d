import QtQuick
import TarnCore 1.0

// The template's eight buttons along the top and eight knobs along the
// bottom, each with its label; the control being edited is filled. An
// empty slot shows "+" only while it is selected.
Item {
    id: root

    required property ButtonsAndKnobsSelector model

    readonly property color selectedColor: Style.surface03
    readonly property color defaultColor: Style.surface00
    readonly property int currentRow: model ? model.currentRow : -1
    readonly property int currentColumn: model ? model.currentColumn : -1

    function label(kind, column) {
        return root.model ? root.model[kind + column] : ""
    }

    height: 184

    component SlotLabel: GradientTarnText {
        required property string label
        required property bool selected
        required property color frameColor

        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        visible: label !== "" || selected
        text: label !== "" ? label : "+"
        style: TarnFonts.body21
        color: "white"
        backgroundColor: frameColor
        gradientElide: true
        elide: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Repeater {
        model: 8

        Rectangle {
            id: button

            required property int index
            readonly property bool selected: root.currentRow === ButtonsAndKnobsSelector.Buttons
                                             && root.currentColumn === index + 1

            objectName: "button" + (index + 1)
            x: 6 + index * 159
            width: 155
            height: 48
            radius: 4
            border.width: 1
            border.color: Style.surface04
            color: selected ? root.selectedColor : root.defaultColor

            SlotLabel {
                label: root.label("button", button.index + 1)
                selected: button.selected
                frameColor: button.color
            }
        }
    }

    Repeater {
        model: 8

        Item {
            id: knob

            required property int index
            readonly property bool selected: root.currentRow === ButtonsAndKnobsSelector.Knobs
                                             && root.currentColumn === index + 1

            objectName: "knob" + (index + 1)
            x: 35 + index * 159
            y: root.height - height
            width: 96
            height: 96

            Rectangle {
                anchors.fill: parent
                visible: knob.selected
                radius: width / 2
                border.width: 1
                border.color: Style.surface04
                color: root.selectedColor
            }

            Dial {
                anchors.fill: parent
                visible: !knob.selected
                thickness: 2
            }

            SlotLabel {
                label: root.label("knob", knob.index + 1)
                selected: knob.selected
                frameColor: knob.selected ? root.selectedColor : root.defaultColor
            }
        }
    }
}
