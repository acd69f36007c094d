import QtQuick
import TarnCore 1.0

// The found sounds, the selected one highlighted and kept in the middle.
ListView {
    id: root

    required property SoundModel soundModel

    // The host's selection, -1 while it lies outside the list.
    readonly property int selectedRow: {
        const index = soundModel ? soundModel.selectedIndex : -1
        return index >= 0 && index < count ? index : -1
    }

    // False from a reset of the model until the view has moved to the
    // selection: the rows the reset makes at the top of the list are let go
    // unseen, so they crop no name.
    property bool positioned: false
    // Between the model's two reset signals its rows are new but the view's
    // are not: the view moves once it has made its rows anew.
    property bool resetting: false

    // Set, not bound: a view still being made does not move to its current
    // row, and a reset of the model moves it. A page loaded in the background
    // makes its rows there too: before the rows around the selection are
    // made and measured, the view would start at the selected row, at its
    // top. Every row made centres it anew; the rows crop their names once
    // the selected one is there.
    function followSelection() {
        if (resetting) {
            return
        }
        currentIndex = selectedRow
        if (selectedRow >= 0) {
            positionViewAtIndex(selectedRow, ListView.Center)
            if (!itemAtIndex(selectedRow)) {
                return
            }
        }
        positioned = true
    }

    model: soundModel
    clip: true
    interactive: false
    cacheBuffer: 80
    onSelectedRowChanged: followSelection()
    onCountChanged: followSelection()
    Component.onCompleted: Qt.callLater(followSelection)
    // A view laid out after it was positioned centres its row again.
    onHeightChanged: Qt.callLater(followSelection)

    Connections {
        target: root.soundModel
        function onModelAboutToBeReset() {
            root.resetting = true
            root.positioned = false
        }
        // A new list with as many rows: the view has reset its current row.
        function onModelReset() {
            root.resetting = false
            Qt.callLater(root.followSelection)
        }
    }
    // The current row stays in the middle, except at the ends of the list.
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: (height - 40) / 2
    preferredHighlightEnd: (height + 40) / 2
    highlightMoveDuration: 0
    highlightResizeDuration: 0
    highlight: Rectangle {
        width: root.width
        height: 40
        color: Style.surface04
        visible: root.selectedRow !== -1
    }

    footer: Item {
        height: 40
    }

    delegate: SoundItem {
        required property SoundResult sound
        required property int index

        width: ListView.view.width
        result: sound
        selected: index === root.currentIndex
        cropping: root.positioned
        Component.onCompleted: Qt.callLater(root.followSelection)
    }
}
