import QtQuick
import TarnCore 1.0

Rectangle {
    property int size: 0

    width: 1
    height: size
    color: Style.surface04
}
