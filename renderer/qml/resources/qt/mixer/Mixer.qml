import QtQuick
import TarnCore 1.0

// The channel view: eight channel strips, one over each encoder, the selected
// one on a lighter background, with the record, solo and mute squares beside
// their faders.
Item {
    id: root

    required property MixerModel mixerModel
    // A channel muted by another's solo blinks with the model's flash state;
    // a hidden view stays unlit and so does no work on the flashes.
    property color muteBySoloColor: visible && mixerModel && mixerModel.flashState ? Style.blue : Style.emphasisLow

    readonly property var channels: mixerModel
                                    ? [mixerModel.channel0, mixerModel.channel1, mixerModel.channel2,
                                       mixerModel.channel3, mixerModel.channel4, mixerModel.channel5,
                                       mixerModel.channel6, mixerModel.channel7]
                                    : [null, null, null, null, null, null, null, null]
    readonly property int mixerFocus: mixerModel ? mixerModel.mixerFocus : MixerModel.Volume

    Row {
        x: 6
        y: Style.infoBarTopMargin
        height: root.height - y - 6
        spacing: 4

        Repeater {
            model: 8

            Rectangle {
                required property int index
                readonly property MixerChannel track: root.channels[index]

                objectName: "selectionBackground"
                width: Style.columnWidth8Colums - 4
                height: parent.height
                radius: 4
                color: Style.surface02
                opacity: track && track.selected && track.type !== MixerChannel.Empty ? 1 : 0
            }
        }
    }

    StateIndicatorLane {
        x: 4
        y: 365
        width: root.width - 8
        height: root.height - y
        mixerModel: root.mixerModel
        muteBySoloColor: root.muteBySoloColor
    }

    Row {
        x: 4
        y: Style.infoBarTopMargin
        height: root.height - y

        Repeater {
            model: 8

            ChannelStrip {
                required property int index

                objectName: "channelStrip"
                height: parent.height
                track: root.channels[index]
                mixerFocus: root.mixerFocus
            }
        }
    }
}
