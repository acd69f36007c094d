import QtQuick
import TarnCore 1.0

// A symbol in a colour: the picture is a mask, opaque black around a
// transparent symbol, stretched over a rectangle of the colour.
Rectangle {
    id: root

    property url imageSource: "qrc:/qt/qml/TarnCore/resources/qt/images/toggleTapTempo.webp"
    readonly property int imageStatus: picture.status

    width: 96
    height: 96
    color: Style.emphasisLow

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.Stretch
        source: root.imageSource
    }
}
