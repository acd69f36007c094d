import QtQuick
import TarnCore 1.0

// The Access MIDI Template tab: the active template's name, four frames
// for what a template sets, and how to reach the template browser.
Item {
    id: root

    objectName: "settingsTabAccessMidiTemplate"

    required property SettingsModel settings

    readonly property string imageFolder: "qrc:///qt/qml/TarnCore/resources/qt/images/midi/"

    MidiTemplateEditorInfoBar {
        y: Style.infoBarTopMargin
        width: parent.width
        templateName: root.settings ? root.settings.activeMidiTemplate : ""
    }

    Row {
        id: frames

        anchors.centerIn: parent
        width: 744
        height: 176
        spacing: 8

        Repeater {
            model: [
                { label: "Parameters", picture: "parameter.webp" },
                { label: "Pedals", picture: "pedal.webp" },
                { label: "Touch Strip", picture: "touchstrip.webp" },
                { label: "Wheels", picture: "wheel.webp" }
            ]

            Rectangle {
                required property var modelData

                width: 180
                height: 176
                radius: 4
                border.width: 1
                border.color: Style.surface04
                color: Style.surface00

                TarnText {
                    anchors.top: parent.top
                    anchors.topMargin: 27
                    width: parent.width
                    height: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    style: TarnFonts.body21
                    color: Style.emphasisHigh
                    text: modelData.label
                }

                Image {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 23
                    width: parent.width
                    height: 84
                    fillMode: Image.PreserveAspectFit
                    source: root.imageFolder + modelData.picture
                }
            }
        }
    }

    TarnText {
        anchors.top: frames.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        style: TarnFonts.body21
        text: "Press SHIFT + BROWSER to go to the MIDI Template Browser to edit these settings"
    }
}
