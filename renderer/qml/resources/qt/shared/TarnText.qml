import QtQuick
import TarnCore 1.0

// A text in one of the named text styles. With `elide` the string cropper
// shortens it to the available width; without, it is shown whole and, while
// wider than that, aligned by `horizontalAlignmentMaxWidth`.
Item {
    id: root

    property TextStyle style: TarnFonts.body28
    property string text: ""
    property bool elide: false
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
    property real availableWidth: width - leftPadding - rightPadding
    property alias color: label.color
    property alias font: label.font
    property int horizontalAlignment: Text.AlignLeft
    property int horizontalAlignmentMaxWidth: horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias maximumLineCount: label.maximumLineCount
    property alias textFormat: label.textFormat
    property alias wrapMode: label.wrapMode
    property alias clipText: label.clip

    readonly property real textHeight: label.contentHeight
    readonly property bool exceedsWidth: !elide && label.contentWidth > availableWidth

    // Measured on the whole text, so that cropping cannot feed back into the size.
    implicitWidth: (elide ? whole.advanceWidth : label.contentWidth) + leftPadding + rightPadding
    implicitHeight: label.implicitHeight

    TextMetrics {
        id: whole
        font: label.font
        text: root.elide ? root.text : ""
    }

    Text {
        id: label
        anchors.fill: parent
        leftPadding: root.leftPadding
        rightPadding: root.rightPadding
        topPadding: root.topPadding
        bottomPadding: root.bottomPadding
        color: Style.emphasisHigh
        font.family: root.style ? root.style.family : ""
        font.styleName: root.style ? root.style.styleName : ""
        font.pixelSize: root.style && root.style.size > 0 ? root.style.size : 28
        font.capitalization: root.style ? root.style.capitalization : Font.MixedCase
        text: root.elide ? StringCropper.cropString(root.text, font, root.availableWidth) : root.text
        horizontalAlignment: root.exceedsWidth ? root.horizontalAlignmentMaxWidth : root.horizontalAlignment
    }
}
