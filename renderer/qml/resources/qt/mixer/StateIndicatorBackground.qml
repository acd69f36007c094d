import QtQuick
import TarnCore 1.0

// A channel's record, solo and mute squares, top to bottom, lit by its arm,
// solo and mute states; a channel muted by another's solo shows the blink
// colour in its mute square. Dark for an empty channel.
Item {
    id: root

    required property MixerChannel track
    required property int iconSize
    required property int iconSpacing
    required property color muteBySoloColor

    readonly property bool active: track ? track.type !== MixerChannel.Empty : false
    readonly property bool selected: track ? track.selected : false
    readonly property bool muted: track ? track.mute || track.muteBySolo : false

    width: iconSize
    height: iconSize * 3 + iconSpacing * 2

    ChannelStripColor {
        id: recordColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: root.track && root.track.arm ? Style.red : Style.emphasisLow
    }
    ChannelStripColor {
        id: soloColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: root.track && root.track.solo ? Style.lightorange : Style.emphasisLow
    }
    ChannelStripColor {
        id: muteColor
        trackSelected: root.selected
        trackMuted: root.muted
        itemColor: !root.track ? Style.emphasisLow
                               : root.track.mute ? Style.blue
                                                 : root.track.muteBySolo ? root.muteBySoloColor : Style.emphasisLow
    }

    Column {
        spacing: root.iconSpacing

        Rectangle {
            objectName: "recordIndicator"
            width: root.iconSize
            height: root.iconSize
            radius: 1
            color: root.active ? recordColor.color : MixerStyle.emptyChannelColor
        }
        Rectangle {
            objectName: "soloIndicator"
            width: root.iconSize
            height: root.iconSize
            radius: 1
            color: root.active ? soloColor.color : MixerStyle.emptyChannelColor
        }
        Rectangle {
            objectName: "muteIndicator"
            width: root.iconSize
            height: root.iconSize
            radius: 1
            color: root.active ? muteColor.color : MixerStyle.emptyChannelColor
        }
    }
}
