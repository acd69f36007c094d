import QtQuick
import TarnCore 1.0

// The parameters of the focused plug-in, or a hint to load one, under the
// info bar.
Item {
    id: root

    objectName: "vtsPage"

    required property GlobalViewStateViewModel globalState
    required property VTSParameterPageModel parameterModel
    required property InstanceClientStateModel instanceClientState
    required property FluxplayModel fluxplayModel
    required property MixerModel mixerModel
    property color trackColor: Style.surface06
    property bool dawActive: false

    readonly property bool pluginEmpty: parameterModel ? parameterModel.isEmpty : true

    EmptyPlugin {
        objectName: "emptyPlugin"
        anchors.fill: parent
        visible: root.pluginEmpty
        instanceClientState: root.instanceClientState
    }

    PluginContent {
        anchors.fill: parent
        visible: !root.pluginEmpty
        parameterModel: root.parameterModel
        instanceClientState: root.instanceClientState
        touchState: root.globalState ? root.globalState.erpTouchStateViewModel : null
        trackColor: root.trackColor
        dawActive: root.dawActive
    }

    InfoBarWithBPM {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
        fluxplayModel: root.fluxplayModel
        logoVisible: false
    }
}
