import QtQuick
import TarnCore 1.0

// The label of a single display button, with an optional indicator at its
// left; the text is left-aligned beside the indicator, centred without it.
Item {
    id: root

    property bool active: true
    property color colorActive: Style.surface06
    property color colorInactive: Style.emphasisLow
    property color backgroundColor: Style.surface00
    property string text: ""
    property int padding: indicatorVisible ? 16 : 4
    property bool elide: true
    property bool gradientElide: false
    property color color: active ? colorActive : colorInactive
    property bool indicatorVisible: false
    property bool indicatorEnabled: false
    property bool indicatorHighlighted: false

    readonly property int indicatorWidth: indicatorVisible ? indicator.width : 0

    ScreenButtonIndicatorCircle {
        id: indicator
        x: root.padding
        anchors.verticalCenter: parent.verticalCenter
        visible: root.indicatorVisible
        enabled: root.indicatorEnabled
        highlighted: root.indicatorHighlighted
    }

    GradientTarnText {
        x: (root.indicatorVisible ? indicator.x + indicator.width : 0) + root.padding
        width: root.width - 2 * root.padding - root.indicatorWidth
        height: root.height
        style: TarnFonts.body21
        color: root.color
        backgroundColor: root.backgroundColor
        elide: root.elide
        gradientElide: root.gradientElide
        horizontalAlignment: root.indicatorVisible ? Text.AlignLeft : Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.text
    }
}
