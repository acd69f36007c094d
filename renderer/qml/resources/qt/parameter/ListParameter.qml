import QtQuick
import TarnCore 1.0

// The items of a menu, the current one bright and in the middle; a current
// item too long for its row scrolls while the list is shown. A current index
// outside the items lights none.
Item {
    id: root

    property int currentIndex: 0
    property var strings: []

    function centreCurrentRow() {
        if (currentIndex >= 0 && currentIndex < list.count)
            list.positionViewAtIndex(currentIndex, ListView.Center)
    }

    onCurrentIndexChanged: centreCurrentRow()
    onVisibleChanged: if (visible) centreCurrentRow()

    ListView {
        id: list

        anchors.fill: parent
        clip: true
        topMargin: 4
        bottomMargin: 4
        interactive: false
        model: root.strings

        onCountChanged: root.centreCurrentRow()

        delegate: Item {
            id: row

            required property string modelData
            required property int index
            readonly property bool current: index === root.currentIndex

            width: ListView.view.width
            height: 34

            TarnText {
                anchors.fill: parent
                visible: !row.current
                verticalAlignment: Text.AlignVCenter
                style: TarnFonts.body28
                color: Style.emphasisMedium
                elide: true
                text: row.current ? "" : row.modelData
            }

            ScrollingText {
                objectName: "currentItemText"
                anchors.fill: parent
                visible: row.current
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                style: TarnFonts.body28
                color: Style.emphasisHigh
                backgroundColor: Style.surface00
                backgroundColorActive: Style.surface00
                startPauseDuration: 200
                endPauseDuration: 800
                scrollingActive: row.current && root.visible
                text: row.current ? row.modelData : ""
            }
        }
    }
}
