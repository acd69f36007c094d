#include "qml/screen/device_display_model.hpp"

#include <utility>

namespace vq::odr::renderer {

DeviceDisplayModel::DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : QObject(parent), deviceInfo_(std::move(deviceInfo)), globalViewState_(new GlobalViewStateViewModel(this)),
      instanceClientState_(new InstanceClientStateModel(this)),
      // The chains come first: the mixer shows the DAW chain row.
      pluginChain_(new PluginChainModel(this)), mixerModel_(new MixerModel(pluginChain_, this)),
      browserModel_(new BrowserModel(pluginChain_, this)),
      parameterPageModel_(new VTSParameterPageModel(pluginChain_, this)),
      midiModel_(new StandaloneMIDIViewModel(this)),
      settings_(new SettingsModel(deviceInfo_, this)), fluxplayModel_(new FluxplayModel(this)),
      tempoConfigModel_(new TempoConfigModel(this)), textInputModel_(new TextInputViewModel(this))
{
}

void DeviceDisplayModel::setActivePage(int page)
{
    if (activePage_ == factoryTestPage) {
        return;
    }
    activePage_ = page;
    emit activePageChanged();
}

}  // namespace vq::odr::renderer
