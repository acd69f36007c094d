import QtQuick
import TarnCore 1.0

// A product's picture, framed while selected, with its cropped name below.
Rectangle {
    id: root

    required property bool selected
    required property string name
    property url productImage

    width: BrowserStyle.productTile.selectedItemBoxWidth
    height: BrowserStyle.productTile.selectedItemBoxHeight
    color: Style.surface00
    border.width: selected ? BrowserStyle.productTile.selectedItemBoxBorderWidth : 0
    border.color: Style.emphasisHigh

    // Cropped once the tile is made, not for each property set meanwhile.
    property bool completed: false
    Component.onCompleted: completed = true

    Image {
        id: picture
        anchors.centerIn: parent
        width: BrowserStyle.productTile.imageWidth
        height: BrowserStyle.productTile.imageHeight
        fillMode: Image.Stretch
        asynchronous: true
        source: root.productImage
    }

    FastTarnText {
        x: picture.x
        y: picture.y + picture.height + BrowserStyle.productTile.imageTextSpacing
        width: BrowserStyle.productTile.textWidth
        height: BrowserStyle.productTile.textHeight
        verticalAlignment: Text.AlignVCenter
        textStyle: TarnFonts.body21
        text: root.completed ? StringCropper.cropString(root.name, font, width - leftPadding - rightPadding) : ""
    }
}
