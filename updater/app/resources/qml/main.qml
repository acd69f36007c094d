import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Qt.labs.platform as Platform
import VQ.DeviceUpdater 1.0

// The updater's window. Every text, flag and picture comes from the
// controller; every action calls it.
ApplicationWindow {
    id: win

    readonly property color colPrimaryDark: "#2c3e50"
    readonly property color colWhite: "#ffffff"
    readonly property color colBackground: "#EFEFEE"
    readonly property color colText: "#222"
    readonly property color colBorder: "#b4c0c8"
    readonly property color colFrameBorder: "#c7cfd6"
    readonly property color colHeaderGradTop: "#e4ebf1"
    readonly property color colHeaderGradBottom: "#cfd8df"
    readonly property color colBadgeNewestBorder: "#8fb1d9"
    readonly property color colBadgeNewestBg: "#dfefff"
    readonly property color colButtonPressed: "#d0d7de"
    readonly property color colButtonNormal: "#e4ebf1"
    readonly property color colButtonDisabled: "#cccccc"

    // The window decoration's height, measured once the window is complete.
    property real chromeHeight: 0
    // macOS gives every application a menu bar of the system's; elsewhere the
    // Help menu sits in a menu bar of the window's own.
    readonly property bool systemMenuBar: Qt.platform.os === "osx"
    // The troubleshooting guide is offered once the controller knows its link.
    readonly property bool troubleshootingShown: controller.deviceTroubleshootingUrl !== ""

    width: 600
    height: mainColumn.implicitHeight + 2 * mainColumn.anchors.margins + chromeHeight
    visible: true
    title: controller.applicationTitle
    color: colBackground

    Component.onCompleted: {
        controller.init()
        chromeHeight = height - contentItem.height
        minimumWidth = width
        maximumWidth = width
        minimumHeight = height
        maximumHeight = height
    }

    Connections {
        target: controller
        function onRequestReconnectDecision() { reconnectDialog.open() }
        function onQuitRequested() { Qt.quit() }
    }

    // The Help menu's entries, for the menu bar of either kind.
    Action {
        id: aboutAction
        text: qsTr("About ") + controller.applicationName
        onTriggered: aboutDialog.open()
    }
    Action {
        id: troubleshootingAction
        text: qsTr("Troubleshooting guide")
        onTriggered: Qt.openUrlExternally(controller.deviceTroubleshootingUrl)
    }
    Action {
        id: knowledgeBaseAction
        text: qsTr("Visit the Knowledge Base")
        onTriggered: Qt.openUrlExternally(knowledgeBaseUrl)
    }
    Action {
        id: homePageAction
        text: qsTr("Visit Varquist on the web")
        onTriggered: Qt.openUrlExternally(homePageUrl)
    }

    Instantiator {
        active: systemMenuBar
        delegate: Platform.MenuBar {
            window: win
            Platform.Menu {
                title: qsTr("Help")
                Platform.MenuItem { text: aboutAction.text; onTriggered: aboutAction.trigger() }
                Platform.MenuItem {
                    text: troubleshootingAction.text
                    visible: troubleshootingShown
                    onTriggered: troubleshootingAction.trigger()
                }
                Platform.MenuItem { text: knowledgeBaseAction.text; onTriggered: knowledgeBaseAction.trigger() }
                Platform.MenuItem { text: homePageAction.text; onTriggered: homePageAction.trigger() }
            }
        }
    }

    menuBar: Loader {
        active: !systemMenuBar
        sourceComponent: MenuBar {
            objectName: "menuBar"
            Menu {
                objectName: "helpMenu"
                title: qsTr("Help")
                MenuItem { objectName: "aboutItem"; action: aboutAction }
                MenuItem {
                    objectName: "troubleshootingItem"
                    action: troubleshootingAction
                    visible: troubleshootingShown
                    // A hidden entry leaves no gap in the menu.
                    height: troubleshootingShown ? implicitHeight : 0
                }
                MenuItem { objectName: "knowledgeBaseItem"; action: knowledgeBaseAction }
                MenuItem { objectName: "homePageItem"; action: homePageAction }
            }
        }
    }

    ColumnLayout {
        id: mainColumn
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        // Header: title between two fillers, the logo at the right.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            radius: 5
            border.color: colBorder
            gradient: Gradient {
                GradientStop { position: 0.0; color: colHeaderGradTop }
                GradientStop { position: 1.0; color: colHeaderGradBottom }
            }

            RowLayout {
                anchors.fill: parent
                anchors.margins: 8

                Item { Layout.fillWidth: true }
                Label {
                    text: controller.applicationTitle
                    font.pointSize: 12
                    font.bold: true
                    color: colPrimaryDark
                }
                Item { Layout.fillWidth: true }
                Image {
                    objectName: "headerLogo"
                    Layout.preferredHeight: 22
                    Layout.preferredWidth: implicitHeight > 0 ? 22 * implicitWidth / implicitHeight : 22
                    source: controller.resourceUrl("FirmwareUpdater/skin/pictures/Logo_VQ.png")
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: aboutDialog.open()
                    }
                }
            }
        }

        // Firmware frame: the three badges beside the keyboard's picture.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: firmwareRow.implicitHeight + 20
            color: colWhite
            radius: 4
            border.color: colFrameBorder

            RowLayout {
                id: firmwareRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 14

                ColumnLayout {
                    spacing: 8

                    RowLayout {
                        spacing: 12
                        Badge {
                            objectName: "newestBadge"
                            text: controller.newestVersion
                            borderColor: colBadgeNewestBorder
                            fillColor: colBadgeNewestBg
                            textColor: "#1f2f40"
                        }
                        Label { text: qsTr("Updater Firmware"); color: colText }
                    }
                    RowLayout {
                        spacing: 12
                        Badge {
                            readonly property bool current: controller.page === UpdaterController.Page_no_update_available
                            objectName: "installedBadge"
                            text: controller.installedVersion !== "" ? controller.installedVersion : "-"
                            borderColor: current ? "#5bcf73" : colFrameBorder
                            fillColor: current ? "#b6efc2" : colWhite
                            textColor: current ? "#1f3d23" : colText
                        }
                        Label { text: qsTr("Installed Firmware"); color: colText }
                    }
                    RowLayout {
                        spacing: 12
                        Badge {
                            objectName: "serialBadge"
                            text: controller.serialNumber !== "" ? controller.serialNumber : "-"
                            implicitHeight: 26
                            minimumWidth: 120
                            padding: 16
                            radius: 6
                            bold: false
                            borderColor: colFrameBorder
                            fillColor: colWhite
                            textColor: colText
                        }
                        Label { text: qsTr("Serial Number"); color: colText }
                    }
                }

                Item { Layout.fillWidth: true }

                Image {
                    objectName: "deviceImage"
                    Layout.fillHeight: true
                    Layout.preferredWidth: 240
                    source: controller.deviceImageUrl
                    fillMode: Image.PreserveAspectFit
                }
            }
        }

        // Info panel, coloured by the controller's info type.
        Rectangle {
            objectName: "infoPanel"
            Layout.fillWidth: true
            Layout.preferredHeight: 70
            radius: controller.infoType === "success" ? 6 : 4
            border.color: controller.infoType === "success" ? "#5bcf73"
                        : controller.infoType === "failure" ? "#d1242f" : "#e2c100"
            color: controller.infoType === "success" ? "#d6f5de"
                 : controller.infoType === "failure" ? "#ffe3e3" : "#fff8cc"

            RowLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                BusyIndicator {
                    objectName: "busyIndicator"
                    running: controller.progressVisible
                    visible: controller.progressVisible
                }
                Label {
                    objectName: "infoIcon"
                    visible: !controller.progressVisible
                    text: controller.infoType === "success" ? "\u2705" : "\u26A0\uFE0F"
                    font.pixelSize: 24
                }
                Label {
                    objectName: "infoText"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: controller.infoText
                    wrapMode: Text.WordWrap
                    verticalAlignment: Text.AlignVCenter
                    clip: true
                    color: colText
                }
            }
        }

        // Buttons, right-aligned: quit, then the action.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item { Layout.fillWidth: true }
            UpdaterButton {
                objectName: "quitButton"
                text: controller.quitButtonText
                visible: controller.quitButtonVisible
                onClicked: controller.onQuit()
            }
            UpdaterButton {
                objectName: "actionButton"
                text: controller.actionButtonText
                visible: controller.actionButtonVisible
                onClicked: controller.onAction()
            }
        }
    }

    AboutDialog {
        id: aboutDialog
        objectName: "aboutDialog"
        anchors.centerIn: parent
        textColor: colText
        dialogBackgroundColor: colBackground
    }

    UpdaterDialog {
        id: reconnectDialog
        objectName: "reconnectDialog"
        anchors.centerIn: parent
        title: qsTr("Device Reconnect")
        standardButtons: Dialog.Yes | Dialog.No
        textColor: colText
        dialogBackgroundColor: colBackground

        Label {
            width: 400
            padding: 10
            text: qsTr("Your device is taking a long time to reconnect, would you like to try for another 5 min?")
            wrapMode: Text.WordWrap
        }

        onAccepted: controller.handleReconnectDecision(true)
        onRejected: controller.handleReconnectDecision(false)
    }

    // A firmware or serial badge: bold text in a rounded frame.
    component Badge: Rectangle {
        property alias text: label.text
        property color borderColor
        property color fillColor
        property color textColor
        property int minimumWidth: 74
        property int padding: 20
        property alias bold: label.font.bold

        implicitHeight: 28
        implicitWidth: Math.max(minimumWidth, label.implicitWidth + padding)
        radius: 8
        border.color: borderColor
        color: fillColor

        Label {
            id: label
            anchors.centerIn: parent
            font.bold: true
            color: parent.textColor
        }
    }

    // The two buttons: 100 x 32, rounded, with a bold centred label.
    component UpdaterButton: Button {
        id: button
        implicitWidth: 100
        implicitHeight: 32

        background: Rectangle {
            radius: 8
            border.color: colBorder
            color: !button.enabled ? colButtonDisabled : button.pressed ? colButtonPressed : colButtonNormal
        }
        contentItem: Label {
            text: button.text
            font.bold: true
            color: colText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
