import QtQuick
import TarnCore 1.0

// One channel of the mixer, top to bottom: its name, pan, pan text, meters
// with the volume fader, and volume text. The focused control's text is the
// brighter one. An empty channel shows only its dark backgrounds and meters
// at zero.
Item {
    id: root

    required property MixerChannel track
    required property int mixerFocus

    readonly property int channelWidth: Style.columnWidth8Colums
    readonly property int panWidth: 127
    readonly property int faderMeterWidth: 96

    readonly property bool active: track ? track.type !== MixerChannel.Empty : false
    readonly property bool selected: track ? track.selected : false
    readonly property bool muted: track ? track.mute || track.muteBySolo : false
    readonly property color trackColor: track && track.color !== "" ? track.color : Style.mint

    width: channelWidth

    ChannelStripColor {
        id: nameColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: Style.emphasisHigh
    }
    ChannelStripColor {
        id: panBackgroundColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: Style.surface03
    }
    ChannelStripColor {
        id: panLabelColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: root.mixerFocus === MixerModel.Pan ? Style.emphasisHigh : Style.emphasisMedium
    }
    ChannelStripColor {
        id: volumeLabelColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: root.mixerFocus === MixerModel.Volume ? Style.emphasisHigh : Style.emphasisMedium
    }
    ChannelStripColor {
        id: meterColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: root.trackColor
    }

    ScrollingText {
        id: name

        objectName: "channelName"
        visible: root.active
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: root.channelWidth - 30
        style: TarnFonts.body21
        color: nameColor.color
        text: root.track ? root.track.name : ""
        // Only the selected channel's name scrolls, and only while it is seen.
        scrollingActive: root.selected && root.visible
        backgroundColorActive: Style.surface02
    }

    PanSlider {
        id: pan

        objectName: "panSlider"
        anchors.top: name.bottom
        anchors.topMargin: 21
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.panWidth
        height: 4
        value: root.track ? root.track.pan : 0
        colorBackground: panBackgroundColor.color
        colorFaderRectangle: root.trackColor
        colorFaderArrow: panLabelColor.color
        isActiveChannel: root.active
    }

    TarnText {
        id: panLabel

        objectName: "panLabel"
        visible: root.active
        anchors.top: pan.bottom
        anchors.topMargin: 15
        width: root.channelWidth
        height: 20
        style: TarnFonts.body28
        elide: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: panLabelColor.color
        text: root.track ? root.track.panLabel : ""
    }

    FaderMeter {
        id: faderMeter

        objectName: "faderMeter"
        anchors.top: panLabel.bottom
        anchors.topMargin: 41
        x: 37
        width: root.faderMeterWidth
        height: 208
        value: root.track ? root.track.volume : 0
        leftValue: root.active ? root.track.meterLeft : 0
        rightValue: root.active ? root.track.meterRight : 0
        leftPeak: root.active ? root.track.peakLeft : 0
        rightPeak: root.active ? root.track.peakRight : 0
        colorFader: volumeLabelColor.color
        colorMeter: meterColor.color
        isActiveChannel: root.active
    }

    TarnText {
        objectName: "volumeLabel"
        visible: root.active
        anchors.top: faderMeter.bottom
        anchors.topMargin: 15
        width: root.channelWidth
        style: TarnFonts.body28
        elide: true
        horizontalAlignment: Text.AlignHCenter
        color: volumeLabelColor.color
        text: root.track ? root.track.volumeLabel : ""
    }
}
