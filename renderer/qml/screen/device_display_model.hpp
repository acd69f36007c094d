#pragma once

#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/midi_templates/midi_template_browser_model.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/tempo/tempo_config_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include <QObject>

#include <memory>

namespace vq::odr::renderer {

// Every view model the screen shows and the page shown. For now it holds the
// device information, the global view state, the focused instance's state,
// the plug-in chains and the mixer page; the other view models join it with the screen's pages.
// GUI thread.
class DeviceDisplayModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activePage READ activePage NOTIFY activePageChanged)
    Q_PROPERTY(GlobalViewStateViewModel* globalViewState READ globalViewState CONSTANT)
    Q_PROPERTY(InstanceClientStateModel* instanceClientState READ instanceClientState CONSTANT)
    Q_PROPERTY(PluginChainModel* pluginChain READ pluginChain CONSTANT)
    Q_PROPERTY(MixerModel* mixerModel READ mixerModel CONSTANT)
    Q_PROPERTY(BrowserModel* browserModel READ browserModel CONSTANT)
    Q_PROPERTY(VTSParameterPageModel* parameterPageModel READ parameterPageModel CONSTANT)
    Q_PROPERTY(StandaloneMIDIViewModel* midiModel READ midiModel CONSTANT)
    Q_PROPERTY(SettingsModel* settings READ settings CONSTANT)
    Q_PROPERTY(FluxplayModel* fluxplayModel READ fluxplayModel CONSTANT)
    Q_PROPERTY(TempoConfigModel* tempoConfigModel READ tempoConfigModel CONSTANT)
    Q_PROPERTY(TextInputViewModel* textInputModel READ textInputModel CONSTANT)
    Q_PROPERTY(JoycoderKeyboardViewModel* keyboard READ keyboard CONSTANT)
    Q_PROPERTY(MidiTemplateBrowserModel* midiTemplateBrowser READ midiTemplateBrowser CONSTANT)

public:
    // The factory test page: once shown, it stays.
    static constexpr int factoryTestPage = 0xFFFFFF;

    explicit DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);

    DeviceInfoModel& deviceInfo() { return *deviceInfo_; }
    // What every page shows besides its content; never null.
    GlobalViewStateViewModel* globalViewState() const { return globalViewState_; }
    // The status line of the focused instance; never null.
    InstanceClientStateModel* instanceClientState() const { return instanceClientState_; }
    // The plug-in chains of the focused instance, whose rows the mixer and
    // parameter pages show; never null.
    PluginChainModel* pluginChain() const { return pluginChain_; }
    // The mixer page; never null.
    MixerModel* mixerModel() const { return mixerModel_; }
    // The sound browser page; never null.
    BrowserModel* browserModel() const { return browserModel_; }
    // The focused plug-in's parameter page; never null.
    VTSParameterPageModel* parameterPageModel() const { return parameterPageModel_; }
    // The standalone MIDI page; never null.
    StandaloneMIDIViewModel* midiModel() const { return midiModel_; }
    // The settings page; never null.
    SettingsModel* settings() const { return settings_; }
    // The Fluxplay page; never null.
    FluxplayModel* fluxplayModel() const { return fluxplayModel_; }
    // The tempo page; never null.
    TempoConfigModel* tempoConfigModel() const { return tempoConfigModel_; }
    // The page on which a name is typed; never null.
    TextInputViewModel* textInputModel() const { return textInputModel_; }
    // The on-screen text keyboard; never null.
    JoycoderKeyboardViewModel* keyboard() { return &keyboard_; }
    // The MIDI template browser page; never null.
    MidiTemplateBrowserModel* midiTemplateBrowser() { return &midiTemplateBrowser_; }

    // 0 (undefined) at first.
    int activePage() const { return activePage_; }
    // Emits activePageChanged also when the page stays the same; does nothing
    // once the factory test page is shown.
    void setActivePage(int page);

signals:
    void activePageChanged();

private:
    const std::shared_ptr<DeviceInfoModel> deviceInfo_;
    GlobalViewStateViewModel* const globalViewState_;
    InstanceClientStateModel* const instanceClientState_;
    PluginChainModel* const pluginChain_;
    MixerModel* const mixerModel_;
    BrowserModel* const browserModel_;
    VTSParameterPageModel* const parameterPageModel_;
    StandaloneMIDIViewModel* const midiModel_;
    SettingsModel* const settings_;
    FluxplayModel* const fluxplayModel_;
    TempoConfigModel* const tempoConfigModel_;
    TextInputViewModel* const textInputModel_;
    JoycoderKeyboardViewModel keyboard_;
    MidiTemplateBrowserModel midiTemplateBrowser_;
    int activePage_ = 0;
};

}  // namespace vq::odr::renderer
