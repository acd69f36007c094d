import QtQuick
import TarnCore 1.0

// The scale and chord engine: its banner, the keyboard's or the host's,
// over its encoder row, in blue on the keyboard and plum from the host.
Item {
    id: root

    objectName: "scalePage"

    required property GlobalViewStateViewModel globalViewState
    required property FluxplayModel fluxplayModel
    required property InstanceClientStateModel instanceClientState

    readonly property ErpTouchStateViewModel erpTouchStateViewModel: globalViewState
                                                                     ? globalViewState.erpTouchStateViewModel : null
    readonly property ScaleEngineModel scaleEngine: fluxplayModel ? fluxplayModel.scaleEngine : null
    readonly property ScaleMode scaleMode: scaleEngine ? scaleEngine.scaleMode : null
    readonly property bool onBoardSelected: fluxplayModel ? fluxplayModel.onBoardSelected : true
    readonly property color controlColor: onBoardSelected ? Style.blue : Style.plum

    Image {
        objectName: "banner"
        width: parent.width
        height: Style.settingsValueTextHeightLargeControls
        fillMode: Image.PreserveAspectCrop
        source: "qrc:/qt/qml/TarnCore/resources/qt/images/"
                + (root.onBoardSelected ? "keyboardScale.webp" : "pluginScale.webp")
    }

    ParameterRow {
        anchors.bottom: parent.bottom
        parameterModel: root.scaleMode ? root.scaleMode.scaleRowModel : null
        touchState: root.erpTouchStateViewModel
        dialColor: root.controlColor
    }
}
