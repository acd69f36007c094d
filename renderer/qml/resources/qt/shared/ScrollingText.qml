import QtQuick
import TarnCore 1.0

// A one-line text that, while wider than the item, scrolls to the left in a
// loop (or one pass on request), followed by a second copy, with a fade at
// the right edge. A text that fits stands still, centred, without the fade.
Item {
    id: root

    required property color backgroundColorActive
    property color backgroundColor: Style.surface00
    property bool scrollingActive: true
    property int startPauseDuration: 2000
    property int endPauseDuration: 3000
    property TextStyle style: TarnFonts.body28
    property color color: Style.emphasisHigh
    property string text: ""
    property int verticalAlignment: Text.AlignVCenter
    property int horizontalAlignment: Text.AlignHCenter
    property real spacing: 8 * blank.advanceWidth

    readonly property bool exceedsWidth: mainCopy.implicitWidth > width
    readonly property real scrollAmount: mainCopy.implicitWidth + spacing

    function triggerOneScroll() {
        if (!exceedsWidth)
            return
        scroll.oneShot = true
        scroll.restart()
    }

    function updateScrolling() {
        const wanted = exceedsWidth && (scrollingActive || scroll.oneShot)
        if (wanted && !scroll.running)
            scroll.start()
        else if (!wanted && scroll.running)
            scroll.stop()
    }

    width: 40
    implicitHeight: reference.implicitHeight
    clip: exceedsWidth

    onExceedsWidthChanged: updateScrolling()
    onScrollingActiveChanged: updateScrolling()
    onScrollAmountChanged: if (scroll.running) scroll.restart()
    Component.onCompleted: updateScrolling()

    TextMetrics {
        id: blank
        font: mainCopy.font
        text: " "
    }

    // Both copies sit on this text's baseline, so that a text drawn in a
    // fallback font keeps its vertical place.
    FastTarnText {
        id: reference
        visible: false
        width: parent.width
        height: parent.height
        textStyle: root.style
        verticalAlignment: root.verticalAlignment
        text: "a"
    }

    FastTarnText {
        id: mainCopy
        anchors.baseline: reference.baseline
        width: root.exceedsWidth ? implicitWidth : root.width
        textStyle: root.style
        color: root.color
        text: root.text
        horizontalAlignment: root.exceedsWidth ? Text.AlignLeft : root.horizontalAlignment
    }

    FastTarnText {
        anchors.baseline: reference.baseline
        x: mainCopy.x + root.scrollAmount
        visible: root.exceedsWidth && x < root.width
        textStyle: root.style
        color: root.color
        text: root.text
    }

    Rectangle {
        visible: root.exceedsWidth
        anchors.right: parent.right
        width: parent.width / 5
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: root.scrollingActive ? root.backgroundColorActive : root.backgroundColor }
        }
    }

    SequentialAnimation {
        id: scroll

        property bool oneShot: false

        loops: Animation.Infinite
        onRunningChanged: if (!running) mainCopy.x = 0

        PauseAnimation { duration: root.startPauseDuration }
        NumberAnimation {
            target: mainCopy
            property: "x"
            from: 0
            to: -root.scrollAmount
            duration: 30 * root.scrollAmount
        }
        PauseAnimation { duration: root.endPauseDuration }
        ScriptAction {
            script: {
                mainCopy.x = 0
                if (scroll.oneShot) {
                    scroll.oneShot = false
                    Qt.callLater(root.updateScrolling)
                }
            }
        }
    }
}
