import QtQuick
import TarnCore 1.0

// A preview sheet of the icons and text styles; no page shows it.
Item {
    id: root

    property bool iconsSelected: false
    readonly property var styleNames: ["body14", "body18", "body21", "body28", "body32", "body36", "body40",
        "body48", "body48Bold", "body64", "body144", "caps21", "boldItalic21", "link36", "mono14", "mono24",
        "mono28", "mono32", "mono40", "mono64", "mono144", "monoNum32", "dawPlugin"]
    readonly property var iconNames: {
        const names = []
        for (const name in TarnIcons) {
            const value = TarnIcons[name]
            if (typeof value === "string" && value.length > 0 && value.charCodeAt(0) > 0xFF)
                names.push(name)
        }
        return names
    }

    function description(name) {
        const style = TarnFonts[name]
        const weight = style.styleName === "Light" ? 300 : style.styleName === "Medium" ? 500 : 400
        return name.charAt(0).toUpperCase() + name.slice(1) + " : Weight " + weight + " : "
            + (style.styleName !== "" ? style.styleName : "Regular")
    }

    Timer {
        interval: 3000
        repeat: true
        running: true
        onTriggered: root.iconsSelected = !root.iconsSelected
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 32
        anchors.leftMargin: 35
        anchors.rightMargin: 35
        spacing: 16

        TarnText {
            style: TarnFonts.caps21
            font.pixelSize: 48
            text: "Icons"
        }

        Flow {
            width: parent.width
            spacing: 16

            Repeater {
                model: root.iconNames

                TarnIcon {
                    required property string modelData
                    icon: TarnIcons[modelData]
                    selected: root.iconsSelected
                }
            }
        }

        TarnText {
            style: TarnFonts.caps21
            font.pixelSize: 48
            text: "Typography"
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "#efefef"
        }

        ListView {
            id: list
            width: parent.width
            height: 200
            clip: true
            model: root.styleNames

            delegate: TarnText {
                required property string modelData
                style: TarnFonts[modelData]
                text: root.description(modelData)
            }

            SequentialAnimation on contentY {
                loops: Animation.Infinite
                NumberAnimation { to: list.contentHeight > 0 ? list.contentHeight * 20 / root.styleNames.length : 0; duration: 42000 }
                NumberAnimation { to: 0; duration: 1000 }
            }
        }
    }
}
