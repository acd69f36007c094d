import QtQuick
import TarnCore 1.0

// The display-button header driven by plain properties instead of a view
// model (buttons numbered from 1; pairs named after both buttons).
Item {
    id: root

    property bool button1Active: true
    property string button1Text: "1"
    property bool button1Selected: false
    property bool button1Visible: false
    property bool button2Active: true
    property string button2Text: "2"
    property bool button2Selected: false
    property bool button2Visible: false
    property bool button3Active: true
    property string button3Text: "3"
    property bool button3Selected: false
    property bool button3Visible: false
    property bool button4Active: true
    property string button4Text: "4"
    property bool button4Selected: false
    property bool button4Visible: false
    property bool button5Active: true
    property string button5Text: "5"
    property bool button5Selected: false
    property bool button5Visible: false
    property bool button6Active: true
    property string button6Text: "6"
    property bool button6Selected: false
    property bool button6Visible: false
    property bool button7Active: true
    property string button7Text: "7"
    property bool button7Selected: false
    property bool button7Visible: false
    property bool button8Active: true
    property string button8Text: "8"
    property bool button8Selected: false
    property bool button8Visible: false
    property bool dualButton1and2Active: true
    property bool dualButton1and2LeftActive: false
    property bool dualButton1and2RightActive: false
    property string dualButton1and2Text: "1&2"
    property bool dualButton1and2Visible: false
    property bool dualButton2and3Active: true
    property bool dualButton2and3LeftActive: false
    property bool dualButton2and3RightActive: false
    property string dualButton2and3Text: "2&3"
    property bool dualButton2and3Visible: false
    property bool dualButton3and4Active: true
    property bool dualButton3and4LeftActive: false
    property bool dualButton3and4RightActive: false
    property string dualButton3and4Text: "3&4"
    property bool dualButton3and4Visible: false
    property bool dualButton4and5Active: true
    property bool dualButton4and5LeftActive: false
    property bool dualButton4and5RightActive: false
    property string dualButton4and5Text: "4&5"
    property bool dualButton4and5Visible: false
    property bool dualButton5and6Active: true
    property bool dualButton5and6LeftActive: false
    property bool dualButton5and6RightActive: false
    property string dualButton5and6Text: "5&6"
    property bool dualButton5and6Visible: false
    property bool dualButton6and7Active: true
    property bool dualButton6and7LeftActive: false
    property bool dualButton6and7RightActive: false
    property string dualButton6and7Text: "6&7"
    property bool dualButton6and7Visible: false
    property bool dualButton7and8Active: true
    property bool dualButton7and8LeftActive: false
    property bool dualButton7and8RightActive: false
    property string dualButton7and8Text: "7&8"
    property bool dualButton7and8Visible: false
    property bool elide: true
    property bool gradientElide: false

    function single(index, what) {
        return root["button" + (index + 1) + what]
    }

    function dual(index, what) {
        return index < 7 ? root["dualButton" + (index + 1) + "and" + (index + 2) + what] : undefined
    }

    implicitHeight: Style.buttonHeaderHeight

    Repeater {
        model: 8

        Item {
            id: frames

            required property int index

            x: 6 + 159 * index
            width: 155
            height: root.height

            ScreenButton {
                anchors.verticalCenter: parent.verticalCenter
                width: 314
                height: 48
                visible: root.dual(frames.index, "Visible") === true
                active: root.dual(frames.index, "Active") === true
            }

            ScreenButton {
                anchors.verticalCenter: parent.verticalCenter
                width: 155
                height: 48
                visible: root.single(frames.index, "Visible")
                active: root.single(frames.index, "Active")
                selected: root.single(frames.index, "Selected")
            }
        }
    }

    Repeater {
        model: 8

        Item {
            id: labels

            required property int index

            x: 6 + 159 * index
            width: 155
            height: root.height

            DualScreenButtonText {
                anchors.verticalCenter: parent.verticalCenter
                width: 314
                height: 48
                visible: root.dual(labels.index, "Visible") === true
                text: root.dual(labels.index, "Text") || ""
                active: root.dual(labels.index, "Active") === true
                leftActive: root.dual(labels.index, "LeftActive") === true
                rightActive: root.dual(labels.index, "RightActive") === true
            }

            ScreenButtonText {
                anchors.centerIn: parent
                width: 155
                height: 48
                visible: root.single(labels.index, "Visible")
                text: root.single(labels.index, "Text")
                active: root.single(labels.index, "Active")
                padding: 12
                elide: root.elide
                gradientElide: root.gradientElide
                backgroundColor: root.single(labels.index, "Selected") ? (active ? Style.surface04 : Style.emphasisLow) : "Black"
            }
        }
    }
}
