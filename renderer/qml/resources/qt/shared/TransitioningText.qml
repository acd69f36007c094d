import QtQuick
import TarnCore 1.0

// A main text that gives way to a hidden text while `showHiddenValue` is set;
// the main text comes back with a fade (and, with `useScrolling`, one pass of
// scrolling).
Item {
    id: root

    property bool showHiddenValue: false
    property bool gradientElide: false
    property bool elide: false
    property int textWidth: 130
    property int textHeight: 31
    property string mainText: ""
    property string hiddenText: ""
    property bool useScrolling: false
    readonly property bool shouldScroll: !showHiddenValue

    height: 32

    onShouldScrollChanged: if (useScrolling && shouldScroll) scrollingText.triggerOneScroll()

    GradientTarnText {
        id: mainTextItem
        anchors.centerIn: parent
        width: root.textWidth
        height: root.textHeight
        visible: !root.useScrolling
        style: TarnFonts.body28
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: true
        gradientElide: root.gradientElide
        text: root.mainText
    }

    ScrollingText {
        id: scrollingText
        anchors.centerIn: parent
        width: root.textWidth
        height: root.textHeight
        visible: root.useScrolling
        style: TarnFonts.body28
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        scrollingActive: false
        backgroundColor: Style.surface00
        backgroundColorActive: Style.surface00
        startPauseDuration: 250
        endPauseDuration: 0
        text: root.mainText
    }

    TarnText {
        id: hiddenTextItem
        anchors.centerIn: parent
        width: root.textWidth
        height: root.textHeight
        opacity: 0
        style: TarnFonts.body28
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: root.elide
        text: root.hiddenText
    }

    states: [
        State {
            name: "Show hidden text"
            when: !root.useScrolling && root.showHiddenValue
            PropertyChanges { target: mainTextItem; opacity: 0 }
            PropertyChanges { target: hiddenTextItem; opacity: 1 }
        },
        State {
            name: "ScrollingTextTransition"
            when: root.useScrolling && root.showHiddenValue
            PropertyChanges { target: scrollingText; opacity: 0 }
            PropertyChanges { target: hiddenTextItem; opacity: 1 }
        }
    ]

    transitions: [
        Transition {
            from: "Show hidden text"
            enabled: root.visible
            NumberAnimation { property: "opacity"; duration: 250 }
        },
        Transition {
            from: "ScrollingTextTransition"
            enabled: root.visible
            NumberAnimation { property: "opacity"; duration: 250 }
        }
    ]
}
