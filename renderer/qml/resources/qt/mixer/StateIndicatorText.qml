import QtQuick
import TarnCore 1.0

// The letters over a channel's record, solo and mute squares; none for an
// empty channel, whose squares stay dark.
Item {
    id: root

    required property MixerChannel track
    required property int iconSize
    required property int iconSpacing

    readonly property bool active: track ? track.type !== MixerChannel.Empty : false

    width: iconSize
    height: iconSize * 3 + iconSpacing * 2

    ChannelStripColor {
        id: letterColor
        trackSelected: root.track ? root.track.selected : false
        trackMuted: root.track ? root.track.mute || root.track.muteBySolo : false
        itemColor: Style.surface00
    }

    Column {
        visible: root.active
        spacing: root.iconSpacing

        Repeater {
            model: ["R", "S", "M"]

            FastTarnText {
                required property string modelData

                width: root.iconSize
                height: root.iconSize
                textStyle: TarnFonts.body14
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: letterColor.color
                text: modelData
            }
        }
    }
}
