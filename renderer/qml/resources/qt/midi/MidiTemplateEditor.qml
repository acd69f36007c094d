import QtQuick
import TarnCore 1.0

// The MIDI template editor: the tab the editor model chooses, each tab
// created the first time it is shown and then kept.
Item {
    id: root

    objectName: "midiTemplateEditor"

    required property GlobalViewStateViewModel globalViewState
    required property MidiTemplateEditorModel editor

    readonly property int tab: editor ? editor.tab : -1

    LazyAppComponentLoader {
        anchors.fill: parent
        page: MidiTemplateEditorModel.ButtonsAndKnobs
        activePage: root.tab
        component: Component {
            MidiTemplateTabButtonsAndKnobs {
                globalState: root.globalViewState
                editor: root.editor
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: MidiTemplateEditorModel.Pedals
        activePage: root.tab
        component: Component {
            MidiTemplateTabPedals {
                globalState: root.globalViewState
                editor: root.editor
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: MidiTemplateEditorModel.TouchstripAndWheels
        activePage: root.tab
        component: Component {
            MidiTemplateTabTouchstripAndWheels {
                globalState: root.globalViewState
                editor: root.editor
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: MidiTemplateEditorModel.Keyzones
        activePage: root.tab
        component: Component {
            MidiTemplateTabKeyzones {
                globalState: root.globalViewState
                editor: root.editor
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: MidiTemplateEditorModel.General
        activePage: root.tab
        component: Component {
            MidiTemplateTabGeneral {
                globalState: root.globalViewState
                editor: root.editor
            }
        }
    }
}
