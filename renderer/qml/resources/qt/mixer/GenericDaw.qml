import QtQuick
import TarnCore 1.0

// The mixer page: the channel view while the encoders control volume or pan,
// the parameter view while they control the selected track's plug-in. Both
// views are kept and switched by visibility.
Item {
    id: root

    objectName: "genericDaw"

    required property MixerModel mixerModel
    required property ErpTouchStateViewModel touchState

    readonly property bool parameterView: mixerModel ? mixerModel.mixerFocus === MixerModel.Parameters : false

    Mixer {
        objectName: "mixerChannels"
        anchors.fill: parent
        visible: !root.parameterView
        mixerModel: root.mixerModel
    }

    ChannelParameterMapping {
        objectName: "mixerParameters"
        anchors.fill: parent
        visible: root.parameterView
        mixerModel: root.mixerModel
        touchState: root.touchState
    }
}
