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
        page: SettingsModel.Hardware
        activePage: root.tab
        component: Component {
            SettingsTabHardware {
                globalViewState: root.globalViewState
                settings: root.settings
                deviceInfo: root.deviceInfo
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: SettingsModel.Keybed
        activePage: root.tab
        component: Component {
            SettingsTabKeybed {
                globalViewState: root.globalViewState
                settings: root.settings
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: SettingsModel.AccessMidiTemplate
        activePage: root.tab
        component: Component {
            SettingsTabAccessMidiTemplate {
                settings: root.settings
            }
        }
    }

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

    LazyAppComponentLoader {
        anchors.fill: parent
        page: SettingsModel.UsageData
        activePage: root.tab
        component: Component {
            SettingsTabUsageData {
                model: root.settings.usageDataModel
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: SettingsModel.License
        activePage: root.tab
        component: Component {
            SettingsTabLicense {
                model: root.settings.licenseModel
            }
        }
    }
}
