pragma Singleton
import QtQuick

// Layout constants of the browser page, in pixels. The heights add up to the
// screen below the display-button header, the widths to its full width.
QtObject {
    readonly property int headerHeight: 48
    readonly property int infobarHeight: 56
    readonly property int productGridHeight: 308
    readonly property int footerHeight: 56
    readonly property int productGridMargin: 32
    // Four tile columns plus the right gutter of the last one.
    readonly property int productGridWidth: 776 + productGridMargin
    readonly property int presetListWidth: 416
    readonly property int presetListRightMargin: 24
    readonly property int presetListHeight: 276

    readonly property QtObject productTile: QtObject {
        readonly property int imageWidth: 176
        readonly property int imageHeight: 88
        readonly property int imageTextSpacing: 8
        readonly property int textHeight: 36
        readonly property int textWidth: imageWidth - 12
        readonly property int selectedItemBoxWidth: imageWidth + 8
        readonly property int selectedItemBoxHeight: imageHeight + 8
        readonly property int selectedItemBoxBorderWidth: 2
        readonly property int totalHeight: imageHeight + imageTextSpacing + textHeight
        readonly property int spacing: 24
        readonly property int horizontalGutter: spacing
        // A cell is exactly half of the grid's height.
        readonly property int verticalGutter: spacing - 2
    }

    readonly property QtObject filterLabel: QtObject {
        readonly property int width: 159
        readonly property int height: 40
        readonly property int margin: 8
    }
}
