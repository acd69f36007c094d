import QtQuick
import TarnCore 1.0

// The root of the main screen: the display-button header above every page
// and the pages, each shown while it is the active page. A showing dialog
// hides the page under it (except on the notification page, which shows
// dialogs itself) and shows the dialog overlay instead.
Item {
    id: root

    required property RendererInterface tarn

    readonly property DialogModel dialogModel: tarn.globalViewState.dialog
    readonly property bool dialogShowing: dialogModel ? dialogModel.showing : false
    readonly property bool notificationPageInactive: tarn.activePage !== Pages.Notification
    readonly property int activePage: dialogShowing && notificationPageInactive ? Pages.Undefined : tarn.activePage

    Loader {
        anchors.fill: parent
        active: root.activePage === Pages.Notification
        sourceComponent: Component {
            Notification {
                notification: root.dialogModel
            }
        }
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: 122
        anchors.leftMargin: 64
        anchors.rightMargin: 64
        anchors.bottomMargin: 66
        active: root.activePage === Pages.Welcome
        sourceComponent: Component {
            Welcome {
                deviceInfo: root.tarn.deviceInfo
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.activePage === Pages.FactoryTest
        sourceComponent: Component {
            FactoryTest {
                model: root.tarn.factorytest
            }
        }
    }
}
