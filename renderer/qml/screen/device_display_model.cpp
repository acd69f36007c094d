/*
 * Keeps every view model in one private struct and keeps the global view state in step with the
 * page shown. setActivePage stores the number and emits activePageChanged, which the constructor
 * has connected directly to followActivePage and to the mixer's shown switch, so both have run
 * when setActivePage returns. followActivePage moves two connections to the new page's model and
 * pulls its button row and dialog once; after that the model's own signals cause the pulls. The
 * updates take no argument: they ask activePageModel, the one mapping from page number to model.
 */
#include "qml/screen/device_display_model.hpp"

#include <QPointer>

#include <utility>

namespace vq::odr::renderer {

// In the order of construction.
struct DeviceDisplayModel::Private {
    // Members are initialised in the order of their declaration, not of this list. settings copies
    // info before deviceInformation moves it away; declared the other way round, settings would
    // receive an empty pointer.
    explicit Private(std::shared_ptr<DeviceInfoModel> info)
        : mixer(&pluginChain), browser(&pluginChain), parameterPages(&pluginChain), settings(info),
          deviceInformation(std::move(info))
    {
    }

    // Stays first: the mixer, browser and parameter pages take its address in their constructors,
    // and it is destroyed after them.
    PluginChainModel pluginChain;
    MixerModel mixer;
    BrowserModel browser;
    VTSParameterPageModel parameterPages;
    StandaloneMIDIViewModel midi;
    SettingsModel settings;
    GlobalNotificationModel notifications;
    GlobalViewStateViewModel globalViewState;
    FactoryTestModel factoryTest;
    InstanceClientStateModel instanceClientState;
    FluxplayModel fluxplay;
    TempoConfigModel tempoConfig;
    TextInputViewModel textInput;
    JoycoderKeyboardViewModel keyboard;
    MidiTemplateBrowserModel midiTemplateBrowser;
    MidiTemplateEditorModel midiTemplateEditor;
    // A plain int, not Pages::Type, because setActivePage also keeps numbers outside the
    // enumeration, such as 40.
    int activePage = Pages::undefined;
    std::shared_ptr<DeviceInfoModel> deviceInformation;
};

DeviceDisplayModel::DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : QObject(parent), d_(std::make_unique<Private>(std::move(deviceInfo)))
{
    // Slots run in the order they were connected, so this one comes before those that users of the
    // model connect later: the global view state already has the new row and dialog when
    // DisplayRenderer passes the page on to QML.
    connect(this, &DeviceDisplayModel::activePageChanged, this, &DeviceDisplayModel::followActivePage,
            Qt::DirectConnection);
    // The mixer's channels muted by solo flash only on its page.
    d_->mixer.setShown(false);
    // Evaluated on every announcement: going from mixer to browser calls setShown(true) and then
    // setShown(false).
    connect(this, &DeviceDisplayModel::activePageChanged, this,
            [this] { d_->mixer.setShown(d_->activePage == Pages::mixer); }, Qt::DirectConnection);
}

// Defined here because the header only declares Private, and unique_ptr needs the complete type to
// delete it.
DeviceDisplayModel::~DeviceDisplayModel() = default;

// The accessors down to midiTemplateEditor return addresses of members of Private: they stay the
// same for the life of this object, and callers do not own them.
PluginChainModel* DeviceDisplayModel::pluginChain() const { return &d_->pluginChain; }
MixerModel* DeviceDisplayModel::mixerModel() const { return &d_->mixer; }
BrowserModel* DeviceDisplayModel::browserModel() const { return &d_->browser; }
VTSParameterPageModel* DeviceDisplayModel::parameterPageModel() const { return &d_->parameterPages; }
StandaloneMIDIViewModel* DeviceDisplayModel::midiModel() const { return &d_->midi; }
SettingsModel* DeviceDisplayModel::settings() const { return &d_->settings; }
GlobalNotificationModel* DeviceDisplayModel::notifications() const { return &d_->notifications; }
GlobalViewStateViewModel* DeviceDisplayModel::globalViewState() const { return &d_->globalViewState; }
FactoryTestModel* DeviceDisplayModel::factorytest() const { return &d_->factoryTest; }
InstanceClientStateModel* DeviceDisplayModel::instanceClientState() const { return &d_->instanceClientState; }
FluxplayModel* DeviceDisplayModel::fluxplayModel() const { return &d_->fluxplay; }
TempoConfigModel* DeviceDisplayModel::tempoConfigModel() const { return &d_->tempoConfig; }
TextInputViewModel* DeviceDisplayModel::textInput() const { return &d_->textInput; }
JoycoderKeyboardViewModel* DeviceDisplayModel::keyboard() const { return &d_->keyboard; }
MidiTemplateBrowserModel* DeviceDisplayModel::midiTemplateBrowser() const { return &d_->midiTemplateBrowser; }
MidiTemplateEditorModel* DeviceDisplayModel::midiTemplateEditor() const { return &d_->midiTemplateEditor; }
// The one model held through a shared pointer, so it may outlive this object if the caller of the
// constructor keeps its share.
DeviceInfoModel* DeviceDisplayModel::deviceInformation() const { return d_->deviceInformation.get(); }

int DeviceDisplayModel::activePage() const
{
    return d_->activePage;
}

void DeviceDisplayModel::setActivePage(int page)
{
    // Tests the stored page, not the argument: the first call with 0xFFFFFF passes and emits, and
    // every later call returns here, even one with 0xFFFFFF again.
    if (d_->activePage == factoryTestPage) {
        return;
    }
    // Stored before the signal, since the directly connected slots read it back through
    // activePageModel.
    d_->activePage = page;
    emit activePageChanged();
}

// A new page with a model needs a case here; without one its button row and dialog never reach the
// global view state.
AbstractPageViewModel* DeviceDisplayModel::activePageModel() const
{
    switch (d_->activePage) {
    case Pages::mixer:
        return &d_->mixer;
    case Pages::browser:
        return &d_->browser;
    case Pages::parameter:
        return &d_->parameterPages;
    case Pages::midi_parameter:
        return &d_->midi;
    case Pages::settings:
        return &d_->settings;
    case Pages::midi_template_browser:
        return &d_->midiTemplateBrowser;
    case Pages::midi_template_editor:
        return &d_->midiTemplateEditor;
    case Pages::notification:
        return &d_->notifications;
    case Pages::fluxplay:
        return &d_->fluxplay;
    case Pages::tempo_config:
        return &d_->tempoConfig;
    case Pages::text_input:
        return &d_->textInput;
    // Taken by undefined, welcome, factorytest and numbers outside Pages.
    default:
        return nullptr;
    }
}

void DeviceDisplayModel::followActivePage()
{
    AbstractPageViewModel* page = activePageModel();
    // On the first call the handle is empty and disconnect does nothing. When the same page is set
    // again, cutting the old connection first leaves one connection instead of two.
    disconnect(buttonRowConnection_);
    buttonRowConnection_ = {};
    if (page != nullptr) {
        // The page's model is the context object, so the connection also ends when that model is
        // destroyed.
        buttonRowConnection_ = connect(page, &AbstractPageViewModel::buttonRowModelChanged, page,
                                       [this] { updateGlobalButtonRow(); }, Qt::DirectConnection);
    }
    // Switching pages is itself a change: the row is pulled now rather than at the model's next
    // signal.
    updateGlobalButtonRow();
    disconnect(dialogConnection_);
    dialogConnection_ = {};
    if (page != nullptr) {
        dialogConnection_ = connect(page, &AbstractPageViewModel::dialogChanged, page,
                                    [this] { updateGlobalDialog(); }, Qt::DirectConnection);
    }
    updateGlobalDialog();
}

void DeviceDisplayModel::updateGlobalButtonRow()
{
    AbstractPageViewModel* page = activePageModel();
    // qobject_cast yields null for a null row as well as for an object of another type, so both
    // are treated like a page without a model.
    d_->globalViewState.setPageButtonViewModel(
        page != nullptr ? qobject_cast<PageButtonViewModel*>(page->buttonRowModel()) : nullptr);
}

void DeviceDisplayModel::updateGlobalDialog()
{
    AbstractPageViewModel* page = activePageModel();
    d_->globalViewState.setPageDialog(page != nullptr ? qobject_cast<Dialog*>(page->dialog()) : nullptr);
}

}  // namespace vq::odr::renderer
