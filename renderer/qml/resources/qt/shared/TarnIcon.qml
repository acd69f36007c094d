import QtQuick
import TarnCore 1.0

// One glyph of the icon font, brighter while selected.
Text {
    property string icon: TarnIcons.piano
    property int pixelSize: 24
    property bool selected: false
    property color defaultColor: Style.emphasisLow
    property color selectedColor: Style.emphasisHigh

    text: icon
    font.family: TarnIcons.iconsFamily
    font.pixelSize: pixelSize
    color: selected ? selectedColor : defaultColor
}
