import QtQuick
import TarnCore 1.0

// The browser page of the focused instance: the instance and the filters set
// at the top, the open filter menu and the found sounds in the middle (or the
// empty state without any), the filter encoders and the number of results
// at the bottom.
Item {
    id: root

    objectName: "browser"

    required property GlobalViewStateViewModel globalState
    required property BrowserModel browserModel
    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel

    readonly property int numberOfSounds: browserModel ? browserModel.sounds.numberOfSounds : 0

    NoResultsFound {
        objectName: "noResultsFound"
        anchors.fill: parent
        visible: root.numberOfSounds < 1
    }

    InfoBarBrowser {
        id: infoBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: BrowserStyle.infobarHeight
        model: root.browserModel
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
    }

    ProductGridContainer {
        anchors.top: infoBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: BrowserStyle.productGridHeight
        visible: root.numberOfSounds > 0
        browserModel: root.browserModel
    }

    FiltersBar {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: BrowserStyle.footerHeight
        browserModel: root.browserModel
    }
}
