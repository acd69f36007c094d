import QtQuick
import TarnCore 1.0

// What the parameter page shows while no plug-in is loaded, pointing to the
// browser on the keyboard where there is one, else to the computer's.
Item {
    id: root

    required property InstanceClientStateModel instanceClientState

    readonly property bool browserAvailable: instanceClientState ? instanceClientState.browserAvailable : false

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        TarnText {
            width: parent.width
            style: TarnFonts.body32
            horizontalAlignment: Text.AlignHCenter
            text: "No Instrument/Effect Loaded"
        }

        TarnText {
            width: parent.width
            style: TarnFonts.body28
            horizontalAlignment: Text.AlignHCenter
            text: root.browserAvailable ? "Use the Browser to load an Instrument/Effect"
                                        : "Use the Grovenz Browser on your computer to load an Instrument/Effect"
        }
    }
}
