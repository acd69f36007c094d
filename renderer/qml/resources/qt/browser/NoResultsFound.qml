import QtQuick
import TarnCore 1.0

// What the page shows while no sound matches the filters.
Item {
    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5

        TarnText {
            anchors.horizontalCenter: parent.horizontalCenter
            style: TarnFonts.body32
            text: "No results found"
        }
        TarnText {
            anchors.horizontalCenter: parent.horizontalCenter
            style: TarnFonts.body28
            text: "Please try a different combination of filters"
        }
    }
}
