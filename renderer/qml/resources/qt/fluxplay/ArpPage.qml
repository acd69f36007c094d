import QtQuick
import TarnCore 1.0

// The arpeggiator: its banner, the keyboard's or the host's, over its
// encoder row, in mint on the keyboard and plum from the host.
Item {
    id: root

    objectName: "arpPage"

    required property GlobalViewStateViewModel globalViewState
    required property FluxplayModel fluxplayModel
    required property InstanceClientStateModel instanceClientState

    readonly property ArpModel engine: fluxplayModel && fluxplayModel.arpEngine ? fluxplayModel.arpEngine.engine : null
    readonly property bool onBoardSelected: fluxplayModel ? fluxplayModel.onBoardSelected : true

    Image {
        objectName: "banner"
        width: parent.width
        height: Style.settingsValueTextHeightLargeControls
        fillMode: Image.PreserveAspectCrop
        source: "qrc:/qt/qml/TarnCore/resources/qt/images/"
                + (root.onBoardSelected ? "keyboardArp.webp" : "pluginArp.webp")
    }

    ParameterRow {
        anchors.bottom: parent.bottom
        parameterModel: root.engine ? root.engine.arpRowModel : null
        touchState: root.globalViewState ? root.globalViewState.erpTouchStateViewModel : null
        dialColor: root.onBoardSelected ? Style.mint : Style.plum
    }
}
