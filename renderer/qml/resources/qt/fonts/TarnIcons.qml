pragma Singleton
import QtQuick

// The icon font of the resources and its glyphs, each one character drawn in
// iconsFamily.
QtObject {
    readonly property FontLoader iconLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/HW-System-Icons.ttf"
    }
    readonly property string iconsFamily: iconLoader.name

    readonly property string chevronLeft: "\uE900"
    readonly property string chevronRight: "\uE901"
    readonly property string favorOff: "\uE902"
    readonly property string favorOn: "\uE903"
    readonly property string fx: "\uE904"
    readonly property string fxS: "\uE905"
    readonly property string markerBottomLeft: "\uE906"
    readonly property string markerBottomRight: "\uE907"
    readonly property string markerTopLeft: "\uE908"
    readonly property string markerTopRight: "\uE909"
    readonly property string mute: "\uE90A"
    readonly property string piano: "\uE90B"
    readonly property string pluginS: "\uE90C"
    readonly property string record: "\uE90D"
    readonly property string sliderHandleDown: "\uE90E"
    readonly property string sliderHandleUp: "\uE90F"
    readonly property string solo: "\uE910"
    readonly property string volume: "\uE911"
    readonly property string pluginL: "\uE914"
    readonly property string keysVerticalL: "\uE915"
    readonly property string playAssist: "\uE916"
}
