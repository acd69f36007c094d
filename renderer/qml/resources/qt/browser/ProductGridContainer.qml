import QtQuick
import TarnCore 1.0

// The menu area: the open filter menu at the left (the product grid, a list
// of brands, banks or sub-banks, or a tag cloud) and the found sounds at the
// right. A menu change loads its menu only once the menu has stayed for
// 125 ms, so that turning the encoder quickly builds no menu in between; the
// product grid's selection and scroll position are kept for its return.
Item {
    id: root

    required property BrowserModel browserModel

    readonly property int activeMenu: browserModel ? browserModel.activeMenu : BrowserModel.Product
    // The grid's selection and scroll position when it was last left.
    property int keptIndex: 0
    property real keptPosition: 0
    // The menu asked for, and the menu shown.
    property int requestedMenu: BrowserModel.Product
    property int currentMenu: BrowserModel.Product

    function menuComponent(menu) {
        switch (menu) {
        case BrowserModel.Brands:
            return brandList
        case BrowserModel.Banks:
            return bankList
        case BrowserModel.Subbanks:
            return subbankList
        case BrowserModel.Type:
            return typeCloud
        case BrowserModel.Subtype:
            return subtypeView
        case BrowserModel.Character:
            return characterCloud
        default:
            return productGrid
        }
    }

    onActiveMenuChanged: {
        if (requestedMenu === BrowserModel.Product && currentMenu === BrowserModel.Product && menu.item) {
            keptIndex = menu.item.selectedIndex
            keptPosition = menu.item.contentY
        }
        requestedMenu = activeMenu
        if (visible) {
            settle.restart()
        }
    }
    // Hidden, the menu waits; shown again, the one asked for comes at once.
    onVisibleChanged: {
        settle.stop()
        if (visible) {
            currentMenu = requestedMenu
        }
    }
    // A page made while a menu is open starts with it.
    Component.onCompleted: {
        requestedMenu = activeMenu
        currentMenu = activeMenu
    }

    Timer {
        id: settle
        interval: 125
        onTriggered: root.currentMenu = root.requestedMenu
    }

    Loader {
        id: menu
        objectName: "filterMenu"
        x: BrowserStyle.productGridMargin
        width: BrowserStyle.productGridWidth
        height: parent.height
        clip: true
        asynchronous: true
        opacity: 0
        sourceComponent: root.menuComponent(root.currentMenu)
        onStatusChanged: {
            fadeIn.stop()
            if (status !== Loader.Ready) {
                opacity = 0
            } else if (visible) {
                fadeIn.start()
            } else {
                opacity = 1
            }
        }
    }

    NumberAnimation {
        id: fadeIn
        target: menu
        property: "opacity"
        to: 1
        duration: 60
    }

    SoundList {
        objectName: "soundList"
        anchors.left: menu.right
        anchors.top: parent.top
        width: BrowserStyle.presetListWidth
        height: BrowserStyle.presetListHeight
        soundModel: root.browserModel ? root.browserModel.sounds : null
    }

    Component {
        id: productGrid
        ProductGrid {
            productModel: root.browserModel ? root.browserModel.products : null
            oldSelectedIndex: root.keptIndex
            scrollPosition: root.keptPosition
        }
    }
    Component {
        id: brandList
        ScrollList {
            scrollListModel: root.browserModel ? root.browserModel.brands : null
        }
    }
    Component {
        id: bankList
        ScrollList {
            scrollListModel: root.browserModel ? root.browserModel.banks : null
        }
    }
    Component {
        id: subbankList
        ScrollList {
            scrollListModel: root.browserModel ? root.browserModel.subbanks : null
        }
    }
    Component {
        id: typeCloud
        TagCloudView {
            tags: root.browserModel ? root.browserModel.types : null
        }
    }
    Component {
        id: characterCloud
        TagCloudView {
            tags: root.browserModel ? root.browserModel.characters : null
        }
    }
    Component {
        id: subtypeView
        TagCloudView {
            tags: root.browserModel ? root.browserModel.subtypes : null
            parentTags: root.browserModel ? root.browserModel.types : null
        }
    }

    // A tag cloud in a view that keeps its selected pill in sight: the types
    // or characters alone, or the sub-types below the types.
    component TagCloudView: Flickable {
        id: view

        required property TagModel tags
        property TagModel parentTags: null
        // The pill height the scrolling counts with.
        readonly property int pillHeight: 48
        // Scrolls when the selected pill lies less than two pill heights
        // above the bottom edge, so that it then lies two pill heights above.
        function scrollToSelected() {
            parentCloud.forceLayout()
            cloud.forceLayout()
            const pill = cloud.tagAt(cloud.selected)
            if (!pill) {
                return
            }
            const y = pill.mapToItem(view.contentItem, 0, 0).y
            contentY = Math.max(0, y + 2 * pillHeight - height)
        }

        contentWidth: width
        contentHeight: column.height
        interactive: false
        Component.onCompleted: Qt.callLater(scrollToSelected)

        Column {
            id: column
            width: view.width
            spacing: 42

            TagCloud {
                id: parentCloud
                width: parent.width
                visible: view.parentTags !== null
                tagModel: view.parentTags
            }
            TagCloud {
                id: cloud
                width: parent.width
                tagModel: view.tags
                selected: view.tags ? view.tags.lastSelectedIndex : -1
                onSelectedChanged: view.scrollToSelected()
                // The pills move as the tags or their texts change.
                onPositioningComplete: view.scrollToSelected()
            }
        }
    }
}
