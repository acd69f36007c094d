import QtQuick
import TarnCore 1.0

// The info bar with, at the right, an optional logo, the Fluxplay engines'
// icons, the key-switch message (for two seconds after it changes) and the
// tempo.
Item {
    id: root

    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel
    required property FluxplayModel fluxplayModel
    property url logoImage: ""
    property bool logoVisible: false
    property alias trackNumberBackgroundColor: infoBar.trackNumberBackgroundColor
    property alias trackNumberBackgroundOpacity: infoBar.trackNumberBackgroundOpacity

    readonly property string keyswitch: instanceClientState ? instanceClientState.keyswitch : ""
    // Whether the key-switch message shows (in place of the tempo).
    property bool keyswitchShown: false

    function showKeyswitch() {
        keyswitchShown = true
    }

    function hideKeyswitch() {
        keyswitchShown = false
    }

    function markKeyswitchHandled() {
        if (instanceClientState)
            instanceClientState.keyswitchHandled = true
    }

    function followVisibility() {
        if (visible && instanceClientState && !instanceClientState.keyswitchHandled && keyswitch !== "") {
            showKeyswitch()
            if (!keyswitchTimer.running)
                keyswitchTimer.start()
        } else {
            hideKeyswitch()
        }
    }

    implicitHeight: infoBar.implicitHeight

    onVisibleChanged: followVisibility()
    Component.onCompleted: followVisibility()

    Connections {
        target: root.instanceClientState

        function onKeyswitchChanged() {
            if (!root.visible) {
                root.hideKeyswitch()
                keyswitchTimer.stop()
            } else if (root.keyswitch !== "") {
                root.showKeyswitch()
                keyswitchTimer.restart()
            } else {
                root.hideKeyswitch()
                root.markKeyswitchHandled()
            }
        }

        function onKeyswitchHandledChanged() {
            if (root.instanceClientState.keyswitchHandled) {
                keyswitchTimer.stop()
                root.hideKeyswitch()
            }
        }
    }

    Timer {
        id: keyswitchTimer
        interval: 2000
        onTriggered: {
            root.hideKeyswitch()
            root.markKeyswitchHandled()
        }
    }

    InfoBar {
        id: infoBar
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.logoVisible
            source: root.logoImage
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.fluxplayModel ? root.fluxplayModel.onBoardEnabled : false
            spacing: 6
            TarnIcon { icon: TarnIcons.playAssist; selected: true }
            TarnIcon { icon: TarnIcons.keysVerticalL; selected: true }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.fluxplayModel ? root.fluxplayModel.externalEnabled : false
            spacing: 6
            TarnIcon { icon: TarnIcons.playAssist; selected: true }
            TarnIcon { icon: TarnIcons.pluginL; selected: true }
        }
        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.keyswitchShown
            style: TarnFonts.body21
            text: root.keyswitch
        }
        TarnText {
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== "" && !root.keyswitchShown
            horizontalAlignment: Text.AlignRight
            style: TarnFonts.body21
            text: root.instanceClientState ? root.instanceClientState.bpm : ""
        }
    }
}
