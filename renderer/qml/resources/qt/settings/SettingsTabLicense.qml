import QtQuick
import TarnCore 1.0

// The License tab: the chosen package over the first encoder and its licence
// texts as a long text that the eighth encoder scrolls; another package
// starts at the top.
Item {
    id: root

    objectName: "settingsTabLicense"

    required property LicenseModel model

    readonly property ErpParameter selector: model ? model.currentLicenseSelector : null

    SettingsTabGeneral.LongTextTab {
        id: content

        anchors.fill: parent
        lineObjectName: "licenseName"
        viewObjectName: "licenseText"
        headline: root.selector ? root.selector.sectionName : ""
        line: root.selector && root.selector.value ? root.selector.value.valueString : ""
        text: root.model ? root.model.currentLicenseText : ""
    }

    Connections {
        target: root.model

        function onScrollByRequested(value) {
            content.scrollBy(value)
        }

        function onCurrentLicenseIndexChanged() {
            content.scrollToTop()
        }
    }
}
