import QtQuick
import TarnCore 1.0

// The play-assistance page: the arpeggiator or the scale engine, whichever
// has the focus, of the keyboard itself or of the host's software, under
// the info bar. The host's logo shows while its engines are in use.
Item {
    id: root

    objectName: "fluxplay"

    required property GlobalViewStateViewModel globalViewState
    required property FluxplayModel fluxplayModel
    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel

    readonly property bool onBoardSelected: fluxplayModel ? fluxplayModel.onBoardSelected : true
    readonly property int focusedEngine: fluxplayModel ? fluxplayModel.focus : FluxplayModel.Arp
    readonly property bool browserAvailable: instanceClientState ? instanceClientState.browserAvailable : false

    // Each engine's page is made the first time it has the focus, then kept
    // and only hidden: the page is made in half the time.
    LazyAppComponentLoader {
        anchors.fill: parent
        page: FluxplayModel.Arp
        activePage: root.focusedEngine
        component: Component {
            ArpPage {
                globalViewState: root.globalViewState
                fluxplayModel: root.fluxplayModel
                instanceClientState: root.instanceClientState
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: FluxplayModel.Scale
        activePage: root.focusedEngine
        component: Component {
            ScalePage {
                globalViewState: root.globalViewState
                fluxplayModel: root.fluxplayModel
                instanceClientState: root.instanceClientState
            }
        }
    }

    InfoBarWithBPM {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
        fluxplayModel: root.fluxplayModel
        trackNumberBackgroundColor: Style.surface02
        trackNumberBackgroundOpacity: 1
        logoVisible: !root.onBoardSelected
        logoImage: root.browserAvailable ? "qrc:/qt/qml/TarnCore/resources/qt/images/logoPlenaraTamsor.webp"
                                         : "qrc:/qt/qml/TarnCore/resources/qt/images/logoGrovenz.webp"
    }
}
