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

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace vq::odr::renderer {

// Every view model the screen shows and the page shown. The global view
// state follows the page shown: its button row and dialog are those of the
// page's model, and change when that model announces new ones; a page
// without a model shows neither. View models are built in a fixed order
// (the plug-in chains first: the mixer, browser and parameter pages follow
// them) and destroyed in the reverse order. GUI thread.
class DeviceDisplayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activePage READ activePage NOTIFY activePageChanged)

public:
    // Once shown, the factory test page stays for the life of the program.
    static constexpr int factoryTestPage = Pages::factorytest;

    explicit DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);
    ~DeviceDisplayModel() override;

    DeviceDisplayModel(const DeviceDisplayModel&) = delete;
    DeviceDisplayModel& operator=(const DeviceDisplayModel&) = delete;

    // None of these is ever null.
    PluginChainModel* pluginChain() const;
    MixerModel* mixerModel() const;
    BrowserModel* browserModel() const;
    VTSParameterPageModel* parameterPageModel() const;
    StandaloneMIDIViewModel* midiModel() const;
    SettingsModel* settings() const;
    GlobalNotificationModel* notifications() const;
    GlobalViewStateViewModel* globalViewState() const;
    FactoryTestModel* factorytest() const;
    // The status line of the focused instance, which its observer writes.
    InstanceClientStateModel* instanceClientState() const;
    FluxplayModel* fluxplayModel() const;
    TempoConfigModel* tempoConfigModel() const;
    TextInputViewModel* textInput() const;
    JoycoderKeyboardViewModel* keyboard() const;
    MidiTemplateBrowserModel* midiTemplateBrowser() const;
    MidiTemplateEditorModel* midiTemplateEditor() const;
    DeviceInfoModel* deviceInformation() const;

    // Pages::undefined at first.
    int activePage() const;
    // Emits activePageChanged also when the page stays the same; does
    // nothing once the factory test page is shown. A page outside Pages is
    // stored and announced, and selects no page model.
    void setActivePage(int page);
    // The model of the page shown; null for a page without one.
    AbstractPageViewModel* activePageModel() const;

    // The global view state takes the button row, respectively the dialog,
    // of the page shown (none for a page without a model).
    void updateGlobalButtonRow();
    void updateGlobalDialog();

signals:
    void activePageChanged();

private:
    struct Private;

    void followActivePage();

    QMetaObject::Connection buttonRowConnection_;
    QMetaObject::Connection dialogConnection_;
    std::unique_ptr<Private> d_;
};

}  // namespace vq::odr::renderer
