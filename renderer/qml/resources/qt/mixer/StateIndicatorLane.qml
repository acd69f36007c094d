import QtQuick
import TarnCore 1.0

// The record, solo and mute squares of the eight channels, each column 135
// pixels into its channel strip, with their letters above them.
Item {
    id: root

    required property MixerModel mixerModel
    required property color muteBySoloColor

    readonly property int iconSize: 15
    readonly property int iconSpacing: 4
    readonly property var channels: mixerModel
                                    ? [mixerModel.channel0, mixerModel.channel1, mixerModel.channel2,
                                       mixerModel.channel3, mixerModel.channel4, mixerModel.channel5,
                                       mixerModel.channel6, mixerModel.channel7]
                                    : [null, null, null, null, null, null, null, null]

    Row {
        leftPadding: 135
        spacing: Style.columnWidth8Colums - root.iconSize

        Repeater {
            model: 8

            StateIndicatorBackground {
                required property int index

                track: root.channels[index]
                iconSize: root.iconSize
                iconSpacing: root.iconSpacing
                muteBySoloColor: root.muteBySoloColor
            }
        }
    }

    Row {
        leftPadding: 135
        spacing: Style.columnWidth8Colums - root.iconSize

        Repeater {
            model: 8

            StateIndicatorText {
                required property int index

                track: root.channels[index]
                iconSize: root.iconSize
                iconSpacing: root.iconSpacing
            }
        }
    }
}
