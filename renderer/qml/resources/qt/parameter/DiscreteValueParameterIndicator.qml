import QtQuick
import TarnCore 1.0

// A discrete value: up to seven steps as a row of dots with the chosen one
// lit, more as a solid bar (bipolar, two bars, one for each half).
Item {
    id: root

    property bool bipolar: false
    property int valueIndex: 0
    property int numValues: 0
    property bool overdraw: false
    property color barColor: Style.emphasisMedium
    property color backgroundColor: Style.emphasisLow

    readonly property bool dots: numValues <= 7
    readonly property int barValues: bipolar ? Math.floor(numValues / 2) : numValues
    readonly property real barWidth: bipolar ? (width - 30 - 6) / 2 : width - 30

    height: 8

    Row {
        anchors.centerIn: parent
        visible: root.dots
        spacing: 8

        Repeater {
            model: root.dots ? Math.max(0, root.numValues) : 0

            Rectangle {
                required property int index

                width: 8
                height: 8
                radius: 4
                color: index === root.valueIndex ? Style.emphasisMedium : Style.emphasisLow
            }
        }
    }

    HorizontalDiscreteIndicator {
        objectName: "leftBar"
        visible: !root.dots
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: root.barWidth
        height: 4
        color: root.barColor
        backgroundColor: root.backgroundColor
        overdraw: root.overdraw
        numValues: root.barValues
        index: root.bipolar && root.valueIndex >= root.barValues - 1 ? -1 : root.valueIndex
    }

    HorizontalDiscreteIndicator {
        objectName: "rightBar"
        visible: !root.dots && root.bipolar
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: root.barWidth
        height: 4
        color: root.barColor
        backgroundColor: root.backgroundColor
        overdraw: root.overdraw
        numValues: root.barValues
        index: root.valueIndex - root.barValues
    }
}
