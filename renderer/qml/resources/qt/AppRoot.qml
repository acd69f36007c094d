import QtQuick
import TarnCore 1.0

// The root of the main screen: the display-button header above every page
// and the pages, each shown while it is the active page. A showing dialog
// hides the page under it (except on the notification page, which shows
// dialogs itself) and shows the dialog overlay instead.
Item {
    id: root

    required property RendererInterface tarn

    readonly property DialogModel dialogModel: tarn.globalViewState.dialog
    readonly property bool dialogShowing: dialogModel ? dialogModel.showing : false
    readonly property bool notificationPageInactive: tarn.activePage !== Pages.Notification
    readonly property int activePage: dialogShowing && notificationPageInactive ? Pages.Undefined : tarn.activePage
    // The selected track's colour, else the parameter page's control colour.
    readonly property color trackColor: tarn.mixerModel.selectedTrackColor !== ""
                                        ? tarn.mixerModel.selectedTrackColor
                                        : tarn.parameterPageModel.vtsControlColor

    ScreenButtonOverlines {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 1
        buttonModel: root.tarn.globalViewState.buttonViewModel
        color: root.trackColor
    }

    ScreenButtons {
        anchors.top: parent.top
        anchors.topMargin: Style.buttonHeaderVerticalMargin
        width: parent.width
        height: Style.buttonHeaderHeight
        viewModel: root.tarn.globalViewState.buttonViewModel
    }

    ScreenButtonPluginOverlays {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.topMargin: 6
        buttonModel: root.tarn.globalViewState.buttonViewModel
    }

    StandaloneMIDI {
        anchors.fill: parent
        anchors.topMargin: Style.headlineTopMargin + 6
        visible: root.activePage === Pages.MIDIParameter
        midiModel: root.tarn.midiModel
        touchState: root.tarn.globalViewState.erpTouchStateViewModel
    }

    DeferredAppComponentLoader {
        anchors.fill: parent
        page: Pages.Mixer
        activePage: root.activePage
        instantiationDelay: 200
        component: Component {
            GenericDaw {
                mixerModel: root.tarn.mixerModel
                touchState: root.tarn.globalViewState.erpTouchStateViewModel
            }
        }
    }

    DeferredAppComponentLoader {
        anchors.fill: parent
        anchors.topMargin: Style.buttonHeaderVerticalMargin + Style.buttonHeaderHeight
        page: Pages.Browser
        activePage: root.activePage
        instantiationDelay: 400
        component: Component {
            Browser {
                globalState: root.tarn.globalViewState
                mixerModel: root.tarn.mixerModel
                browserModel: root.tarn.browserModel
                instanceClientState: root.tarn.instanceClientState
            }
        }
    }

    DeferredAppComponentLoader {
        anchors.fill: parent
        anchors.topMargin: Style.buttonHeaderVerticalMargin + Style.buttonHeaderHeight
        page: Pages.Parameter
        activePage: root.activePage
        instantiationDelay: 600
        component: Component {
            VTSPage {
                globalState: root.tarn.globalViewState
                mixerModel: root.tarn.mixerModel
                parameterModel: root.tarn.parameterPageModel
                instanceClientState: root.tarn.instanceClientState
                fluxplayModel: root.tarn.fluxplayModel
                trackColor: root.trackColor
                dawActive: root.tarn.pluginChain.dawChainActive
            }
        }
    }

    DeferredAppComponentLoader {
        anchors.fill: parent
        anchors.topMargin: Style.headlineTopMargin + 6
        page: Pages.Fluxplay
        activePage: root.activePage
        instantiationDelay: 800
        component: Component {
            Fluxplay {
                globalViewState: root.tarn.globalViewState
                instanceClientState: root.tarn.instanceClientState
                mixerModel: root.tarn.mixerModel
                fluxplayModel: root.tarn.fluxplayModel
            }
        }
    }

    DeferredAppComponentLoader {
        anchors.fill: parent
        page: Pages.TempoConfig
        activePage: root.activePage
        instantiationDelay: 1000
        component: Component {
            TempoConfig {
                tempoConfigModel: root.tarn.tempoConfigModel
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: Pages.Settings
        activePage: root.activePage
        component: Component {
            Settings {
                globalViewState: root.tarn.globalViewState
                settings: root.tarn.settings
                deviceInfo: root.tarn.deviceInfo
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: Pages.MidiTemplateBrowser
        activePage: root.activePage
        component: Component {
            MidiBrowser {
                midiTemplateBrowser: root.tarn.midiTemplateBrowser
                visible: root.activePage === Pages.MidiTemplateBrowser
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: Pages.MidiTemplateEditor
        activePage: root.activePage
        component: Component {
            MidiTemplateEditor {
                globalViewState: root.tarn.globalViewState
                editor: root.tarn.midiTemplateEditor
                visible: root.activePage === Pages.MidiTemplateEditor
            }
        }
    }

    LazyAppComponentLoader {
        anchors.fill: parent
        page: Pages.TextInput
        activePage: root.activePage
        component: Component {
            TextInput {
                model: root.tarn.textInput
                keyboardModel: root.tarn.keyboard
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.activePage === Pages.Notification
        sourceComponent: Component {
            Notification {
                notification: root.dialogModel
            }
        }
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: 122
        anchors.leftMargin: 64
        anchors.rightMargin: 64
        anchors.bottomMargin: 66
        active: root.activePage === Pages.Welcome
        sourceComponent: Component {
            Welcome {
                deviceInfo: root.tarn.deviceInfo
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.activePage === Pages.FactoryTest
        sourceComponent: Component {
            FactoryTest {
                model: root.tarn.factorytest
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.dialogShowing && root.notificationPageInactive
        sourceComponent: Component {
            TarnDialog {
                objectName: "dialogOverlay"
                dialogModel: root.dialogModel
            }
        }
    }
}
