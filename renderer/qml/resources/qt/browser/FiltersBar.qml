import QtQuick
import TarnCore 1.0

// The bottom row: the seven filter encoders, the one whose menu is open
// bright, and the number of results.
Item {
    id: root

    required property BrowserModel browserModel

    readonly property ErpRowModel erpModel: browserModel ? browserModel.filterBar : null
    readonly property int activeMenu: browserModel ? browserModel.activeMenu : BrowserModel.Product
    readonly property int numberOfSounds: browserModel ? browserModel.sounds.numberOfSounds : 0

    Row {
        anchors.fill: parent
        spacing: 1

        Repeater {
            // The menu each encoder opens, in encoder order.
            model: [BrowserModel.Brands, BrowserModel.Product, BrowserModel.Banks, BrowserModel.Subbanks,
                BrowserModel.Type, BrowserModel.Subtype, BrowserModel.Character]

            FilterParamLabel {
                required property int index
                required property int modelData

                anchors.verticalCenter: parent.verticalCenter
                param: root.erpModel ? root.erpModel["erp" + index] : null
                filterActive: root.activeMenu === modelData
            }
        }

        FilterLabel {
            objectName: "resultCount"
            anchors.verticalCenter: parent.verticalCenter
            text: root.numberOfSounds === 1 ? "1 Result" : "%1 Results".arg(root.numberOfSounds)
            filterActive: root.numberOfSounds > 0
        }
    }
}
