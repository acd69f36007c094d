import QtQuick
import TarnCore 1.0

// The settings page: the tab the settings model chooses, each tab created
// the first time it is shown and then kept.
Item {
    id: root

    objectName: "settings"

    required property GlobalViewStateViewModel globalViewState
    required property SettingsModel settings
    required property DeviceInfoModel deviceInfo

    readonly property int tab: settings ? settings.tab : -1

    LazyAppComponentLoader {
        anchors.fill: parent
        page: SettingsModel.General
        activePage: root.tab
        component: Component {
            SettingsTabGeneral {
                model: root.settings.generalSettingsModel
            }
        }
    }
}
