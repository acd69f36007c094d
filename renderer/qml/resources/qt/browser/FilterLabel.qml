import QtQuick
import TarnCore 1.0

// One label of the filter bar, cropped to its width: bright while its filter
// menu is open, medium while its filter can be used, dim otherwise.
Item {
    id: root

    property string text: ""
    property bool filterActive: false
    property bool filterEnabled: false

    width: BrowserStyle.filterLabel.width
    height: BrowserStyle.filterLabel.height

    TarnText {
        anchors.fill: parent
        anchors.leftMargin: BrowserStyle.filterLabel.margin
        anchors.rightMargin: BrowserStyle.filterLabel.margin
        style: TarnFonts.body21
        elide: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.filterActive ? Style.emphasisHigh : (root.filterEnabled ? Style.emphasisMedium : Style.emphasisLow)
        text: root.text
    }
}
