import QtQuick
import TarnCore 1.0

// The tags of one column as pills in rows, the selected ones inverted.
Flow {
    id: root

    required property TagModel tagModel
    // The pill to scroll to; -1 for none.
    property int selected: -1

    // Null outside the pills.
    function tagAt(index) {
        return pills.itemAt(index)
    }

    spacing: 8

    Repeater {
        id: pills
        model: root.tagModel

        TagPill {
            required property Tag tag

            name: tag ? tag.name : ""
            color: tag && tag.selected ? Style.emphasisHigh : Style.surface02
            textColor: tag && tag.selected ? Style.surface03 : Style.emphasisHigh
        }
    }
}
