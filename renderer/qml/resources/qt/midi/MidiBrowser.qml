import QtQuick
import TarnCore 1.0

// The MIDI template browser: a heading, the stored templates with the
// highlighted one kept in the middle and the active one marked (in export
// mode each with its check box instead), and their count.
Item {
    id: root

    objectName: "midiBrowser"

    required property MidiTemplateBrowser midiTemplateBrowser

    readonly property MidiTemplateListModel midiTemplateList: midiTemplateBrowser ? midiTemplateBrowser.midiTemplates
                                                                                  : null
    readonly property bool exportMode: midiTemplateBrowser ? midiTemplateBrowser.exportMode : false
    readonly property int templateCount: midiTemplateList ? midiTemplateList.numberOfMidiTemplates : 0
    readonly property int activeIndex: midiTemplateList ? midiTemplateList.activeIndex : -1
    // A highlight outside the list highlights nothing.
    readonly property int selectedIndex: {
        const index = midiTemplateList ? midiTemplateList.selectedIndex : -1
        return index >= 0 && index < list.count ? index : -1
    }

    TarnText {
        objectName: "heading"
        x: 40
        y: 146
        width: BrowserStyle.productGridWidth
        height: BrowserStyle.productGridHeight
        style: TarnFonts.body36
        color: Style.emphasisMedium
        verticalAlignment: Text.AlignTop
        text: root.exportMode ? "Select templates to export to computer" : "MIDI templates"
    }

    ListView {
        id: list

        objectName: "templateList"
        anchors.right: parent.right
        y: 40 + Style.headlineTopMargin
        width: BrowserStyle.presetListWidth
        height: 280
        clip: true
        interactive: false
        model: root.midiTemplateList
        currentIndex: root.selectedIndex
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        highlight: Rectangle {
            objectName: "highlight"
            visible: list.currentIndex !== -1
            width: list.width
            radius: 4
            color: Style.surface04
        }

        delegate: Item {
            id: row

            required property int index
            required property MidiTemplateItem midiTemplate

            width: list.width
            height: 40

            Row {
                height: parent.height
                leftPadding: 24
                rightPadding: 24
                spacing: 15

                TarnText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: list.width - 24 - 40
                    height: 40
                    style: TarnFonts.body21
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    maximumLineCount: 1
                    elide: true
                    text: row.midiTemplate ? row.midiTemplate.name : ""
                }

                Rectangle {
                    objectName: "activeDot"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.exportMode && row.index === root.activeIndex
                    width: 10
                    height: 10
                    radius: 5
                    color: Style.emphasisHigh
                }

                Image {
                    objectName: "checkBox"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.exportMode
                    width: 24
                    height: 24
                    source: row.midiTemplate && row.midiTemplate.selected
                            ? "qrc:/qt/qml/TarnCore/resources/qt/images/checkboxChecked.webp"
                            : "qrc:/qt/qml/TarnCore/resources/qt/images/checkboxEmpty.webp"
                }
            }
        }

        function centreSelection() {
            if (currentIndex !== -1) {
                positionViewAtIndex(currentIndex, ListView.Center)
            }
        }

        onCurrentIndexChanged: centreSelection()
        onCountChanged: centreSelection()
    }

    TarnText {
        objectName: "templateCount"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        width: BrowserStyle.filterLabel.width
        height: BrowserStyle.footerHeight
        style: TarnFonts.body21
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: true
        text: root.templateCount + (root.templateCount > 1 ? " Templates" : " Template")
    }
}
