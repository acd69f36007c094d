import QtQuick
import TarnCore 1.0

// The tempo page: the MIDI clock tempo in very large digits. Each time the
// page is shown, a hint on how to change it appears for a moment and fades.
Item {
    id: root

    objectName: "tempoConfig"

    required property TempoConfigModel tempoConfigModel

    // Shows the hint at full opacity and starts its fade while the page is
    // shown; a hidden page stops it.
    function followVisibility() {
        fade.stop()
        if (visible) {
            hint.opacity = 1
            hint.visible = true
            fade.start()
        }
    }

    onVisibleChanged: followVisibility()
    Component.onCompleted: followVisibility()

    TarnText {
        id: tempo

        objectName: "tempo"
        anchors.fill: parent
        style: TarnFonts.body144
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.tempoConfigModel ? root.tempoConfigModel.midiClockTempo : ""
    }

    TarnText {
        id: hint

        objectName: "tempoHint"
        anchors.bottom: tempo.bottom
        anchors.left: tempo.left
        anchors.right: tempo.right
        anchors.bottomMargin: 70
        style: TarnFonts.body21
        horizontalAlignment: Text.AlignHCenter
        color: Style.emphasisMedium
        text: "Adjust the tempo using the encoder. Press Shift + Tempo to tap tempo."
    }

    SequentialAnimation {
        id: fade

        PauseAnimation { duration: 2500 }
        NumberAnimation {
            target: hint
            property: "opacity"
            to: 0
            duration: 300
        }
        PropertyAction {
            target: hint
            property: "visible"
            value: false
        }
    }
}
