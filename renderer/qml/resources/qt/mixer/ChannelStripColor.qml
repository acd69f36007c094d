import QtQuick

// The colour of one element of a channel strip: its own colour, darkened
// while the channel is muted (by itself or by another channel's solo), less
// while the channel is selected.
QtObject {
    required property bool trackSelected
    required property bool trackMuted
    required property color itemColor

    readonly property color color: !trackMuted ? itemColor
                                               : Qt.tint(itemColor, trackSelected ? "#66000000" : "#BB000000")
}
