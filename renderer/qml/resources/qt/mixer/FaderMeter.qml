import QtQuick
import TarnCore 1.0

// A channel's left and right level meters side by side with the volume fader
// right of them; an empty channel shows no fader.
Item {
    id: root

    property real value: 0
    property real leftValue: 0
    property real rightValue: 0
    property real leftPeak: 0
    property real rightPeak: 0
    required property color colorFader
    required property color colorMeter
    required property bool isActiveChannel

    readonly property int faderWidth: 12
    readonly property int meterSpacing: 4
    readonly property real meterWidth: (width - faderWidth - meterSpacing) / 2

    Meter {
        id: left

        objectName: "leftMeter"
        width: root.meterWidth
        height: root.height
        value: root.leftValue
        peak: root.leftPeak
        color: root.colorMeter
    }

    Meter {
        id: right

        objectName: "rightMeter"
        x: left.width + root.meterSpacing
        width: root.meterWidth
        height: root.height
        value: root.rightValue
        peak: root.rightPeak
        color: root.colorMeter
    }

    Fader {
        x: right.x + right.width
        width: root.faderWidth
        height: root.height
        visible: root.isActiveChannel
        value: root.value
        color: root.colorFader
    }
}
