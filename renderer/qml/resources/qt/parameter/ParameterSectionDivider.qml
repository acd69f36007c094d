import QtQuick
import TarnCore 1.0

// The line left of a column that begins a section.
Item {
    id: root

    property bool sectionVisible: false

    width: 1

    VerticalDivider {
        visible: root.sectionVisible
        size: root.height
    }
}
