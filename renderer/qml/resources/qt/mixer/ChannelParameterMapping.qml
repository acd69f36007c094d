import QtQuick
import TarnCore 1.0

// The parameter view: the selected track's plug-in parameters on the
// encoders, under a banner in the style of the DAW in use with the plug-in's
// name over it. The Ableton style tells when no parameter is mapped.
Item {
    id: root

    required property MixerModel mixerModel
    required property ErpTouchStateViewModel touchState

    // Banner pictures by page style; a style outside the list has none.
    readonly property var banners: ["dawBanner.webp", "abletonBannerImage.webp", "bitwigBannerImage.webp",
        "cubaseBanner.png", "digitalPerformerBanner.webp", "digitalPerformerLiteBanner.webp",
        "logicProBanner.png"]
    readonly property int pageStyle: mixerModel ? mixerModel.pageStyle : MixerModel.DefaultStyle
    readonly property string pluginName: mixerModel ? mixerModel.selectedTrackPluginName : ""
    readonly property ErpRowModel rowModel: mixerModel ? mixerModel.parameterRowModel : null
    readonly property bool noParameterMapped: pageStyle === MixerModel.AbletonStyle
                                              && !(rowModel && rowModel.anyParameterVisible)

    Image {
        objectName: "dawBanner"
        y: Style.infoBarTopMargin
        width: parent.width
        height: 212
        fillMode: Image.PreserveAspectCrop
        clip: true
        asynchronous: true
        source: root.pageStyle >= 0 && root.pageStyle < root.banners.length
                ? "qrc:///qt/qml/TarnCore/resources/qt/images/" + root.banners[root.pageStyle] : ""
    }

    TarnText {
        objectName: "pluginName"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 212
        anchors.rightMargin: 212
        y: Style.infoBarTopMargin
        height: parameterRow.y - y
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        style: root.pageStyle === MixerModel.DefaultStyle
               ? (root.pluginName !== "" ? TarnFonts.dawPlugin : TarnFonts.body48)
               : (root.pluginName !== "" ? TarnFonts.body48Bold : TarnFonts.body48)
        text: root.pluginName !== "" ? root.pluginName : "Add plugin in DAW to see its parameters"
    }

    ParameterRow {
        id: parameterRow

        objectName: "parameterRow"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 208
        visible: !root.noParameterMapped
        parameterModel: root.rowModel
        touchState: root.touchState
        dialColor: root.mixerModel && root.mixerModel.selectedTrackColor !== "" ? root.mixerModel.selectedTrackColor
                                                                                : Style.surface06
        gradientElide: true
        displayNamesScrolling: true
    }

    TarnText {
        objectName: "noParametersMapped"
        anchors.fill: parameterRow
        visible: root.noParameterMapped
        style: TarnFonts.body32
        color: Style.emphasisMedium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "No parameters mapped"
    }

    InfoBarGenericDaw {
        y: Style.infoBarTopMargin
        width: parent.width
        mixerModel: root.mixerModel
    }
}
