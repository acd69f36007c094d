/*
 * Bundles the pointers QML needs into one object whose properties read the public members
 * directly, without getters. C++ fills the pointers before the first root file is loaded, and they
 * must not change afterwards: they are declared CONSTANT, so a binding would not notice. Only
 * activePage changes later, and C++ code that writes it has to emit activePageChanged itself.
 */
#pragma once

#include "qml/screen/pages.hpp"
#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/factory_test/factory_test_model.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"
#include "viewmodels/midi_templates/midi_template_editor_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/notification/notification_models.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/tempo/tempo_config_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The code moc generates needs the full DisplayRenderer for the type of the app property; this
// names the header for it alone.
Q_MOC_INCLUDE("qml/screen/display_renderer.hpp")

// What the root QML file receives as its required property "tarn": the
// display renderer and every view model of the display model, fixed when the
// renderer is built, and a copy of the page shown. The display renderer
// fills the members right after construction; the interface owns nothing.
// GUI thread.
namespace vq::odr::renderer {

// Only declared, because display_renderer.hpp includes this header and including it here would
// close a circle.
class DisplayRenderer;

// QML may name the type, for instance to declare a property of it, but cannot create one; the
// instance comes from the constructor of DisplayRenderer.
class RendererInterface : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(DisplayRenderer* app MEMBER app CONSTANT)
    Q_PROPERTY(PluginChainModel* pluginChain MEMBER pluginChain CONSTANT)
    Q_PROPERTY(MixerModel* mixerModel MEMBER mixerModel CONSTANT)
    Q_PROPERTY(BrowserModel* browserModel MEMBER browserModel CONSTANT)
    Q_PROPERTY(VTSParameterPageModel* parameterPageModel MEMBER parameterPageModel CONSTANT)
    Q_PROPERTY(SettingsModel* settings MEMBER settings CONSTANT)
    Q_PROPERTY(GlobalNotificationModel* notifications MEMBER notifications CONSTANT)
    Q_PROPERTY(GlobalViewStateViewModel* globalViewState MEMBER globalViewState CONSTANT)
    Q_PROPERTY(StandaloneMIDIViewModel* midiModel MEMBER midiModel CONSTANT)
    Q_PROPERTY(PageType activePage MEMBER activePage NOTIFY activePageChanged)
    Q_PROPERTY(DeviceInfoModel* deviceInfo MEMBER deviceInfo CONSTANT)
    Q_PROPERTY(FactoryTestModel* factorytest MEMBER factorytest CONSTANT)
    Q_PROPERTY(InstanceClientStateModel* instanceClientState MEMBER instanceClientState CONSTANT)
    Q_PROPERTY(FluxplayModel* fluxplayModel MEMBER fluxplayModel CONSTANT)
    Q_PROPERTY(TempoConfigModel* tempoConfigModel MEMBER tempoConfigModel CONSTANT)
    Q_PROPERTY(TextInputViewModel* textInput MEMBER textInput CONSTANT)
    Q_PROPERTY(JoycoderKeyboardViewModel* keyboard MEMBER keyboard CONSTANT)
    Q_PROPERTY(MidiTemplateBrowserModel* midiTemplateBrowser MEMBER midiTemplateBrowser CONSTANT)
    Q_PROPERTY(MidiTemplateEditorModel* midiTemplateEditor MEMBER midiTemplateEditor CONSTANT)

public:
    // Every pointer is null until DisplayRenderer assigns it, so nothing may be read through this
    // object before that.
    explicit RendererInterface(QObject* parent = nullptr) : QObject(parent) {}

    // Points back at the owner, which is also the QObject parent, so it stays valid as long as
    // this object.
    DisplayRenderer* app = nullptr;
    // The view models live in the display model, which is destroyed before this object. Nothing in
    // QML reads the pointers in between, because the destructor of DisplayRenderer first deletes
    // the root windows.
    MixerModel* mixerModel = nullptr;
    PluginChainModel* pluginChain = nullptr;
    BrowserModel* browserModel = nullptr;
    VTSParameterPageModel* parameterPageModel = nullptr;
    SettingsModel* settings = nullptr;
    GlobalNotificationModel* notifications = nullptr;
    GlobalViewStateViewModel* globalViewState = nullptr;
    // Written by the display renderer's mirror of the display model; a write
    // from QML changes only this copy.
    PageType activePage = Pages::undefined;
    StandaloneMIDIViewModel* midiModel = nullptr;
    FactoryTestModel* factorytest = nullptr;
    // Filled from deviceInformation() of the display model; only the name differs here.
    DeviceInfoModel* deviceInfo = nullptr;
    InstanceClientStateModel* instanceClientState = nullptr;
    FluxplayModel* fluxplayModel = nullptr;
    TempoConfigModel* tempoConfigModel = nullptr;
    TextInputViewModel* textInput = nullptr;
    JoycoderKeyboardViewModel* keyboard = nullptr;
    MidiTemplateBrowserModel* midiTemplateBrowser = nullptr;
    MidiTemplateEditorModel* midiTemplateEditor = nullptr;

signals:
    // DisplayRenderer emits it for every announcement of the display model, so setting page 5
    // twice signals twice. A write from QML emits it only when the value differs, through the
    // setter moc generates for a MEMBER property with NOTIFY.
    void activePageChanged();
};

}  // namespace vq::odr::renderer
