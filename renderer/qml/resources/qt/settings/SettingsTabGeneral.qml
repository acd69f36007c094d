import QtQuick
import TarnCore 1.0

// The General tab: the hardware model over the first encoder and the
// device information as a long text that the eighth encoder scrolls.
Item {
    id: root

    objectName: "settingsTabGeneral"

    required property GeneralSettingsModel model

    readonly property ErpParameter hardware: model ? model.currentHardwareParam : null
    readonly property int scrollStep: 50

    TarnText {
        id: modelLine

        objectName: "hardwareModel"
        anchors.left: parent.left
        anchors.right: info.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 19
        anchors.bottomMargin: 71
        style: TarnFonts.body28
        text: root.hardware && root.hardware.value ? root.hardware.value.valueString : ""
    }

    TarnText {
        anchors.left: modelLine.left
        anchors.right: modelLine.right
        anchors.bottom: modelLine.top
        anchors.bottomMargin: 13
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        text: root.hardware ? root.hardware.sectionName : ""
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

            objectName: "deviceInformation"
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
                text: root.model ? root.model.deviceGeneralInfo : ""
            }
        }

        Rectangle {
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

    Connections {
        target: root.model

        function onScrollByRequested(value) {
            const end = Math.max(0, view.contentHeight - view.height)
            view.contentY = Math.min(end, Math.max(0, view.contentY + value * root.scrollStep))
        }
    }
}
