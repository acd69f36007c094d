import QtQuick
import TarnCore 1.0

// A text that, with `gradientElide` and `elide`, fades out towards the right
// edge instead of being shortened while it is too wide.
Item {
    id: root

    property bool gradientElide: false
    property bool elide: false
    property alias text: inner.text
    property alias style: inner.style
    property alias availableWidth: inner.availableWidth
    property real leftPadding: 0
    property real rightPadding: 0
    property alias topPadding: inner.topPadding
    property alias bottomPadding: inner.bottomPadding
    property alias color: inner.color
    property alias font: inner.font
    property alias horizontalAlignment: inner.horizontalAlignment
    property alias verticalAlignment: inner.verticalAlignment
    property alias maximumLineCount: inner.maximumLineCount
    property alias textFormat: inner.textFormat
    property alias wrapMode: inner.wrapMode
    property color backgroundColor: Style.surface00

    readonly property bool gradientEnabled: gradientElide && elide

    implicitWidth: inner.implicitWidth + leftPadding + rightPadding
    implicitHeight: inner.implicitHeight

    TarnText {
        id: inner
        anchors.centerIn: parent
        width: parent.width - root.leftPadding - root.rightPadding
        height: parent.height
        elide: root.elide && !root.gradientElide
        clipText: root.gradientEnabled
        horizontalAlignmentMaxWidth: Text.AlignLeft
    }

    Rectangle {
        visible: root.gradientEnabled && inner.exceedsWidth
        anchors.right: parent.right
        anchors.verticalCenter: inner.verticalCenter
        width: parent.width / 5
        height: inner.textHeight
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: root.backgroundColor }
        }
    }
}
