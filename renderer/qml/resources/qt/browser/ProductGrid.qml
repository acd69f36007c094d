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

    // Scrolls just enough to show the cell whole. The cells are of one size,
    // so their rows are known without the view's current item (which would
    // move the view on its own as cells are made).
    function showCell(index) {
        if (index < 0) {
            return
        }
        const columns = Math.max(1, Math.floor(width / cellWidth))
        const top = Math.floor(index / columns) * cellHeight
        if (top < contentY) {
            contentY = top
        } else if (top + cellHeight > contentY + height) {
            contentY = top + cellHeight - height
        }
    }
    function followSelection() {
        showCell(selectedIndex)
    }
    // The changed selection, else the former position.
    function restorePosition() {
        if (oldSelectedIndex !== selectedIndex) {
            followSelection()
        } else {
            contentY = scrollPosition
        }
    }

    // The host announces every product list, though products are updated in
    // place and each announces its own change: the grid is remade only when
    // their number changes.
    readonly property int productCount: productModel ? productModel.list.length : 0

    model: productCount
    cellWidth: BrowserStyle.productTile.imageWidth + BrowserStyle.productTile.horizontalGutter
    cellHeight: BrowserStyle.productTile.totalHeight + BrowserStyle.productTile.verticalGutter
    interactive: false
    // The frame follows each product's own selection.
    currentIndex: -1
    onSelectedIndexChanged: Qt.callLater(followSelection)
    // A list of another length resets the view.
    onModelChanged: Qt.callLater(followSelection)
    Component.onCompleted: Qt.callLater(restorePosition)

    delegate: Item {
        id: cell

        required property int index
        readonly property Product modelData: root.productModel ? root.productModel.list[index] : null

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
