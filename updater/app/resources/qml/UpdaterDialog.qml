import QtQuick
import QtQuick.Controls.Fusion

// The frame of the updater's dialogs: modal, in the window's colours.
Dialog {
    id: dialog

    property color textColor: "#222"
    property color dialogBackgroundColor: "#EFEFEE"

    modal: true
    palette.button: "#e4ebf1"
    palette.buttonText: textColor
    palette.text: textColor
    palette.windowText: textColor
    palette.highlight: "#d0d7de"
    palette.window: dialogBackgroundColor
}
