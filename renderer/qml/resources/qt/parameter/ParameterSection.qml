import QtQuick
import TarnCore 1.0

// The section name over one encoder column, shown only where a section
// begins: over a parameter that is there, with a name that is not blank and
// differs from the one before it.
Item {
    id: root

    property string previousSectionName: ""
    property string sectionName: ""
    property bool notEmptyParameter: true
    property int sectionTopMargin: 10

    readonly property bool newSection: sectionName !== previousSectionName
    readonly property bool emptySection: sectionName.trim() === ""
    readonly property bool sectionVisible: notEmptyParameter && !emptySection && newSection

    TarnText {
        x: 20
        y: root.sectionTopMargin
        width: parent.width - 20
        height: 24
        visible: root.sectionVisible
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        elide: true
        text: root.sectionName
    }
}
