import QtQuick
import TarnCore 1.0

// A list of brands, banks or sub-banks with the selected one bright and
// kept in the middle of the view.
ListView {
    id: root

    // A BrandModel or a BankModel.
    required property QtObject scrollListModel

    // The host's selection, -1 while it lies outside the list.
    readonly property int selectedRow: {
        const index = scrollListModel ? scrollListModel.selectedIndex : -1
        return index >= 0 && index < count ? index : -1
    }

    // Set, not bound: a view still being made does not move to its current
    // row. A list loaded in the background makes its rows there too: before
    // the rows around the selection are made and measured, the view would
    // start at the selected row, at its top. Every row made centres it anew.
    function followSelection() {
        currentIndex = selectedRow
        if (selectedRow >= 0) {
            positionViewAtIndex(selectedRow, ListView.Center)
        }
    }

    model: scrollListModel ? scrollListModel.list : null
    spacing: 8
    interactive: false
    onSelectedRowChanged: followSelection()
    // Every new list from the host resets the view.
    onModelChanged: Qt.callLater(followSelection)
    Component.onCompleted: Qt.callLater(followSelection)
    // A view laid out after it was positioned centres its row again.
    onHeightChanged: Qt.callLater(followSelection)
    // The current row stays in the middle, except at the ends of the list.
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: (height - 48) / 2
    preferredHighlightEnd: (height + 48) / 2
    highlightMoveDuration: 0

    delegate: FastTarnText {
        required property QtObject modelData

        width: ListView.view.width
        height: 48
        verticalAlignment: Text.AlignVCenter
        textStyle: TarnFonts.body36
        color: modelData && modelData.selected ? Style.emphasisHigh : Style.emphasisMedium
        text: modelData ? modelData.name : ""
        Component.onCompleted: Qt.callLater(root.followSelection)
    }
}
