import QtQuick
import TarnCore 1.0

// The focused plug-in: its banner, or its name over the striped fallback
// banner where it has none of the full size, above its eight parameters.
Item {
    id: root

    required property VTSParameterPageModel parameterModel
    required property InstanceClientStateModel instanceClientState
    required property ErpTouchStateViewModel touchState
    property color trackColor: Style.surface06
    property bool dawActive: false

    readonly property bool editMode: parameterModel ? parameterModel.editMode : false
    readonly property color controlColor: parameterModel ? parameterModel.vtsControlColor : Style.surface06
    readonly property bool bannerShown: banner.status === Image.Ready && banner.sourceSize.width >= 1280
                                        && banner.sourceSize.height >= 212
    readonly property bool nameShown: !bannerShown && banner.status !== Image.Loading

    Image {
        id: fallback
        objectName: "fallbackBanner"
        y: 6
        width: 1280
        height: 212
        visible: root.nameShown && status === Image.Ready
        fillMode: Image.PreserveAspectCrop
        source: "qrc:///qt/qml/TarnCore/resources/qt/images/bannerFallback.webp"
    }

    Image {
        id: banner
        objectName: "pluginBanner"
        y: 6
        width: 1280
        height: 212
        clip: true
        visible: root.bannerShown
        fillMode: Image.PreserveAspectCrop
        source: root.parameterModel && root.parameterModel.hasBackgroundImage ? root.parameterModel.background : ""
    }

    TarnText {
        objectName: "pluginName"
        y: 6
        width: 1280
        height: 212
        visible: root.nameShown
        style: TarnFonts.body48
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: true
        text: root.parameterModel ? root.parameterModel.name : ""
    }

    ParameterRow {
        y: 218
        parameterModel: root.parameterModel ? root.parameterModel.parameters : null
        touchState: root.touchState
        displayNamesScrolling: true
        dialColor: root.dawActive && !root.editMode ? root.trackColor : root.controlColor
    }
}
