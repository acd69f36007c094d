import QtQuick
import TarnCore 1.0

// One level meter: the level as a bar from the bottom, the rest dark, and the
// held peak as a short bar while it lies above the level. Levels outside
// 0..maximumValue are drawn at the nearest end.
Item {
    id: root

    property real value: 0
    property real maximumValue: 1.0
    property real peak: 0
    property color color: Style.mint

    readonly property real levelShare: shareOf(value)
    readonly property real peakShare: shareOf(peak)

    // The share of the height a level fills; no number counts as none.
    function shareOf(level) {
        const ratio = level / maximumValue
        return ratio > 0 ? Math.min(ratio, 1) : 0
    }

    Rectangle {
        anchors.top: parent.top
        anchors.bottom: bar.top
        width: parent.width
        color: MixerStyle.emptyChannelColor
    }

    Rectangle {
        id: bar

        objectName: "meterLevel"
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.levelShare * root.height
        color: root.color

        // Two display frames, only while it is seen.
        Behavior on height {
            enabled: root.visible
            NumberAnimation { duration: 34; easing.type: Easing.Linear }
        }
    }

    Rectangle {
        objectName: "meterPeak"
        visible: root.peakShare > root.levelShare
        y: root.height - 10 - Math.max(root.peakShare * root.height - 10, 0)
        width: parent.width
        height: 10
        color: root.color
    }
}
