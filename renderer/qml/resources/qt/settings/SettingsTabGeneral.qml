import QtQuick
import TarnCore 1.0

// The General tab: the hardware model over the first encoder and the
// device information as a long text that the eighth encoder scrolls.
Item {
    id: root

    objectName: "settingsTabGeneral"

    required property GeneralSettingsModel model

    readonly property ErpParameter hardware: model ? model.currentHardwareParam : null

    // The layout of the tabs that show a long text: a headline over a line
    // at the left above the first encoder, the text in a clipped view at the
    // right with a scroll indicator while it is taller than the view, and
    // "Scroll" over the eighth encoder.
    component LongTextTab: Item {
        id: tab

        property string headline: ""
        property string line: ""
        property string text: ""
        property alias lineObjectName: lineText.objectName
        property alias viewObjectName: view.objectName
        readonly property int scrollStep: 50

        // Moves the text by `value` steps, never past either end; a text
        // shorter than the view stays at the top.
        function scrollBy(value) {
            const end = Math.max(0, view.contentHeight - view.height)
            view.contentY = Math.min(end, Math.max(0, view.contentY + value * scrollStep))
        }

        function scrollToTop() {
            view.contentY = 0
        }

        TarnText {
            id: lineText

            anchors.left: parent.left
            anchors.right: info.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 19
            anchors.bottomMargin: 71
            style: TarnFonts.body28
            text: tab.line
        }

        TarnText {
            anchors.left: lineText.left
            anchors.right: lineText.right
            anchors.bottom: lineText.top
            anchors.bottomMargin: 13
            style: TarnFonts.caps21
            color: Style.emphasisMedium
            text: tab.headline
        }

        Item {
            id: info

            anchors.right: parent.right
            anchors.rightMargin: 13
            anchors.top: parent.top
            anchors.topMargin: Style.contentTopMargin
            anchors.bottom: scrollLabel.top
            anchors.bottomMargin: 30
            width: 772

            Flickable {
                id: view

                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width - 6 - 13
                clip: true
                flickableDirection: Flickable.VerticalFlick
                contentWidth: width
                contentHeight: infoText.implicitHeight

                TarnText {
                    id: infoText

                    width: view.width
                    style: TarnFonts.body21
                    color: Style.emphasisMedium
                    wrapMode: Text.WordWrap
                    text: tab.text
                }
            }

            Rectangle {
                objectName: "scrollIndicator"
                anchors.right: parent.right
                visible: view.contentHeight > view.height
                width: 6
                y: view.visibleArea.yPosition * view.height
                height: Math.max(16, view.visibleArea.heightRatio * view.height)
                color: Style.surface04
            }
        }

        TarnText {
            id: scrollLabel

            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 57
            anchors.bottomMargin: 16
            style: TarnFonts.body21
            color: Style.emphasisMedium
            text: "Scroll"
        }
    }

    LongTextTab {
        id: content

        anchors.fill: parent
        lineObjectName: "hardwareModel"
        viewObjectName: "deviceInformation"
        headline: root.hardware ? root.hardware.sectionName : ""
        line: root.hardware && root.hardware.value ? root.hardware.value.valueString : ""
        text: root.model ? root.model.deviceGeneralInfo : ""
    }

    Connections {
        target: root.model

        function onScrollByRequested(value) {
            content.scrollBy(value)
        }
    }
}
