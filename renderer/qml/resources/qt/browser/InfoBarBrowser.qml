import QtQuick
import TarnCore 1.0

// The page's top line: the focused instance, the filters set so far as pills
// (or "All Presets" without any) and the prehear mark.
Item {
    id: root

    required property BrowserModel model
    required property InstanceClientStateModel instanceClientState
    required property MixerModel mixerModel

    readonly property int maximumPills: 6
    readonly property bool filtered: model ? model.resetFiltersEnabled : false
    // The brand, the selected tags and the product, in that order. Brand and
    // product always keep their pills; the tags fill what is left of six.
    readonly property var pillNames: {
        if (!model || !filtered) {
            return []
        }
        const brand = model.brands.selectedIndex !== -1 ? [model.brands.selectedName] : []
        const product = model.products.selectedIndex !== -1 ? [model.products.selectedName] : []
        const tags = []
        for (const column of [model.types, model.subtypes, model.characters]) {
            const names = column.selectedNames
            for (let i = 0; i < names.length; ++i) {
                tags.push(names[i])
            }
        }
        const kept = Math.max(0, maximumPills - brand.length - product.length)
        return brand.concat(tags.slice(0, kept), product)
    }

    InfoBar {
        id: info
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        instanceClientState: root.instanceClientState
        mixerModel: root.mixerModel
        trackNumberBackgroundColor: Style.surface02
        trackNumberBackgroundOpacity: 1
    }

    TarnIcon {
        id: prehear
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        pixelSize: 32
        icon: TarnIcons.volume
        selected: root.model ? root.model.prehearEnabled : false
    }

    Item {
        id: filters
        anchors.left: info.right
        anchors.leftMargin: 20
        anchors.right: prehear.left
        anchors.rightMargin: 20
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true

        TarnText {
            anchors.fill: parent
            visible: !root.filtered
            style: TarnFonts.body21
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: "All Presets"
        }

        // Right-aligned; wider than the area it starts at the left edge, so
        // that its beginning stays in view.
        Row {
            id: pills
            objectName: "filterPills"
            anchors.verticalCenter: parent.verticalCenter
            x: width > filters.width ? 0 : filters.width - width
            visible: root.filtered
            spacing: 8

            Repeater {
                model: root.pillNames

                TagPill {
                    required property string modelData

                    name: modelData
                }
            }
        }
    }
}
