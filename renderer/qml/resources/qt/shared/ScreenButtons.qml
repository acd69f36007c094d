import QtQuick
import TarnCore 1.0

// The header of the eight display buttons above the screen, drawn from the
// row's view model: each position's dual frame (over it and the next one)
// and single frame, then, above all frames, the labels in the same order.
Item {
    id: root

    required property ButtonViewModel viewModel

    readonly property int spacing: 4
    readonly property int padding: 6
    readonly property int buttonHeight: 48
    readonly property int singleButtonWidth: 155
    readonly property int dualButtonWidth: 314

    function single(index) {
        return viewModel ? viewModel["button" + index] : null
    }

    function dual(index) {
        return viewModel && index < 7 ? viewModel["dualButton" + index + (index + 1)] : null
    }

    implicitHeight: Style.buttonHeaderHeight

    Repeater {
        model: 8

        Item {
            id: frames

            required property int index
            readonly property SingleScreenButton single: root.single(index)
            readonly property DualScreenButton dual: root.dual(index)

            x: root.padding + (root.singleButtonWidth + root.spacing) * index
            width: root.singleButtonWidth
            height: root.height

            ScreenButton {
                objectName: "dualFrame" + frames.index
                anchors.verticalCenter: parent.verticalCenter
                width: root.dualButtonWidth
                height: root.buttonHeight
                visible: frames.dual ? frames.dual.visible : false
                active: frames.dual ? frames.dual.enabled : false
                pressed: frames.dual ? frames.dual.leftDown || frames.dual.rightDown : false
            }

            ScreenButton {
                objectName: "singleFrame" + frames.index
                anchors.verticalCenter: parent.verticalCenter
                width: root.singleButtonWidth
                height: root.buttonHeight
                visible: frames.single ? frames.single.visible : false
                active: frames.single ? frames.single.enabled : false
                selected: frames.single ? (frames.single.flashing ? root.viewModel.flashState : frames.single.checked) : false
                pressed: frames.single ? frames.single.down : false
            }
        }
    }

    Repeater {
        model: 8

        Item {
            id: labels

            required property int index
            readonly property SingleScreenButton single: root.single(index)
            readonly property DualScreenButton dual: root.dual(index)
            // Only the first two buttons have indicators.
            readonly property bool hasIndicator: index < 2 && single !== null

            x: root.padding + (root.singleButtonWidth + root.spacing) * index
            width: root.singleButtonWidth
            height: root.height

            DualScreenButtonText {
                anchors.verticalCenter: parent.verticalCenter
                width: root.dualButtonWidth
                height: root.buttonHeight
                visible: labels.dual ? labels.dual.visible : false
                text: labels.dual ? labels.dual.text : ""
                active: labels.dual ? labels.dual.enabled : false
                leftActive: labels.dual ? labels.dual.leftEnabled : false
                rightActive: labels.dual ? labels.dual.rightEnabled : false
            }

            ScreenButtonText {
                anchors.centerIn: parent
                width: root.singleButtonWidth
                height: root.buttonHeight
                visible: labels.single ? labels.single.visible : false
                text: labels.single ? labels.single.text : ""
                active: labels.single ? labels.single.enabled : false
                indicatorVisible: labels.hasIndicator ? labels.single.indicatorVisible : false
                indicatorEnabled: labels.hasIndicator ? labels.single.indicatorEnabled : false
                indicatorHighlighted: labels.hasIndicator ? labels.single.indicatorHighlighted : false
            }
        }
    }
}
