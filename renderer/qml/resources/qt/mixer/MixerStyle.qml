pragma Singleton
import QtQuick

// The mixer page's own colours.
QtObject {
    // What an empty channel and the unlit part of a meter show.
    readonly property color emptyChannelColor: "#121212"
}
