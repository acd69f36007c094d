import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts

// The about box: title and logo, program version, copyright and credits.
UpdaterDialog {
    id: about

    standardButtons: Dialog.Ok

    ColumnLayout {
        width: 500
        spacing: 10

        RowLayout {
            Layout.margins: 10
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: controller.applicationTitle
                font.pointSize: 22
                font.bold: true
                color: "#2c3e50"
                elide: Text.ElideRight
            }
            Image {
                source: controller.resourceUrl("FirmwareUpdater/skin/pictures/Logo_VQ.png")
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            height: 2
            color: "#d0d7de"
            opacity: 0.9
        }

        RowLayout {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.fillWidth: true

            Label {
                objectName: "aboutVersion"
                Layout.fillWidth: true
                text: controller.applicationName + " " + controller.programVersion
                elide: Text.ElideRight
            }
            Label {
                text: controller.copyright + " Varquist"
            }
        }

        ColumnLayout {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 10
            spacing: 0

            Label { text: controller.contributorsLine1 }
            Label { text: controller.contributorsLine2 }
            Label { text: controller.contributorsLine3 }
            Label { text: controller.contributorsLine4 }
            Label { text: controller.contributorsLine5 }
        }
    }
}
