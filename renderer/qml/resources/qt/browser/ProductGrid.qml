import QtQuick
import TarnCore 1.0

// The products as tiles, four columns and two rows in view, the selected one
// framed and scrolled into view.
GridView {
    id: root

    required property ProductModel productModel
    // The selection and scroll position when the grid was last left.
    property int oldSelectedIndex: 0
    property real scrollPosition: 0

    readonly property url fallbackPicture: "qrc:///qt/qml/TarnCore/resources/qt/images/folderFallback.webp"
    // The host's selection, -1 while it lies outside the list.
    readonly property int selectedIndex: {
        const index = productModel ? productModel.selectedIndex : -1
        return index >= 0 && index < count ? index : -1
    }

    // Both wait until the view has laid out its new cells.
    function followSelection() {
        currentIndex = selectedIndex
        if (selectedIndex >= 0) {
            positionViewAtIndex(selectedIndex, GridView.Contain)
        }
    }
    // The changed selection, else the former position.
    function restorePosition() {
        if (oldSelectedIndex !== selectedIndex) {
            followSelection()
        } else {
            currentIndex = selectedIndex
            contentY = scrollPosition
        }
    }

    model: productModel ? productModel.list : null
    cellWidth: BrowserStyle.productTile.imageWidth + BrowserStyle.productTile.horizontalGutter
    cellHeight: BrowserStyle.productTile.totalHeight + BrowserStyle.productTile.verticalGutter
    interactive: false
    onSelectedIndexChanged: Qt.callLater(followSelection)
    // Every new list from the host resets the view.
    onModelChanged: Qt.callLater(followSelection)
    Component.onCompleted: Qt.callLater(restorePosition)

    delegate: Item {
        id: cell

        required property Product modelData

        width: root.cellWidth
        height: root.cellHeight

        ProductTile {
            selected: cell.modelData ? cell.modelData.selected : false
            name: cell.modelData ? cell.modelData.name : ""
            productImage: cell.modelData && cell.modelData.thumbnail.toString() !== ""
                          ? cell.modelData.thumbnail : root.fallbackPicture
        }
    }
}
