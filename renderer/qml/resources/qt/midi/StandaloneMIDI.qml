import QtQuick
import TarnCore 1.0

// The active MIDI template while the keyboard plays it without the host: its
// picture and name above the eight knobs of its page.
Item {
    id: root

    required property StandaloneMIDIViewModel midiModel
    required property ErpTouchStateViewModel touchState

    readonly property string imageData: midiModel ? midiModel.imageData : ""

    Image {
        objectName: "templateBanner"
        width: 1280
        height: 212
        clip: true
        visible: root.imageData !== "" && status === Image.Ready
        fillMode: Image.PreserveAspectCrop
        source: root.imageData
    }

    TarnText {
        objectName: "templateName"
        width: parent.width
        height: parent.height - row.height
        visible: !(root.midiModel && root.midiModel.hideName && root.imageData !== "")
        style: TarnFonts.body48
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: true
        text: root.midiModel ? root.midiModel.name : ""
    }

    ParameterRow {
        id: row
        anchors.bottom: parent.bottom
        x: 0
        parameterModel: root.midiModel ? root.midiModel.parameters : null
        touchState: root.touchState
        displayNamesScrolling: true
    }
}
