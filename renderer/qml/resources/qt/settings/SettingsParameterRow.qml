import QtQuick
import TarnCore 1.0

// The eight settings over the eight encoders. A setting takes the room of
// the next one while that is hidden; a section name shows over the first
// setting of each section, with a line left of it. Tabs may switch further
// lines on.
Item {
    id: root

    required property ErpRowModel parameters
    required property ErpTouchStateViewModel touchState
    // Above one page, for a current page among them.
    property bool displayPageCounter: parameters ? parameters.numPages > 1 && parameters.currentPage >= 0
                                                   && parameters.currentPage < parameters.numPages : false
    property int pageNumberTopMargin: 0
    property real parameterStep: width / 8
    property bool crop: false
    property bool separator0Active: false
    property bool separator1Active: false
    property bool separator2Active: false
    property bool separator3Active: false
    property bool separator4Active: false
    property bool separator5Active: false
    property bool separator6Active: false
    property bool separator7Active: false
    property bool separator8Active: false

    readonly property var slots: parameters ? [parameters.erp0, parameters.erp1, parameters.erp2, parameters.erp3,
        parameters.erp4, parameters.erp5, parameters.erp6, parameters.erp7] : []
    // The section name each setting shows: the first always, any other when
    // it is visible and begins a new section. A hidden setting passes on the
    // section before it.
    readonly property var shownSectionNames: {
        const shown = []
        let previous = ""
        for (let index = 0; index < 8; ++index) {
            const parameter = slots[index] || null
            const own = parameter ? parameter.sectionName : ""
            const visible = parameter ? parameter.visible : false
            shown.push(index === 0 || (visible && own !== "" && own !== previous) ? own : "")
            if (index === 0 || visible)
                previous = own
        }
        return shown
    }

    function showsSection(index) {
        return index > 0 && shownSectionNames[index] !== ""
    }

    height: Style.parameterHeight

    SettingsParameterSeparators {
        anchors.fill: parent
        anchors.leftMargin: 4
        step: root.parameterStep
        separator0Active: root.separator0Active
        separator1Active: root.separator1Active || root.showsSection(1)
        separator2Active: root.separator2Active || root.showsSection(2)
        separator3Active: root.separator3Active || root.showsSection(3)
        separator4Active: root.separator4Active || root.showsSection(4)
        separator5Active: root.separator5Active || root.showsSection(5)
        separator6Active: root.separator6Active || root.showsSection(6)
        separator7Active: root.separator7Active || root.showsSection(7)
        separator8Active: root.separator8Active
    }

    Repeater {
        model: root.slots.length

        SettingsParameter {
            required property int index

            readonly property ErpParameter next: index < 7 ? root.slots[index + 1] || null : null

            x: root.parameterStep * index
            parameter: root.slots[index] || null
            sectionName: root.shownSectionNames[index]
            touched: root.touchState ? root.touchState["erp" + index + "Touched"] === true : false
            wide: index < 7 && !(next && next.visible)
            crop: root.crop
        }
    }

    PageNumber {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: root.pageNumberTopMargin
        anchors.rightMargin: 20
        visible: root.displayPageCounter
        currentPage: root.parameters ? root.parameters.currentPage + 1 : 0
        numberOfPages: root.parameters ? root.parameters.numPages : 0
    }
}
