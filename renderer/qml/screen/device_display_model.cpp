#include "qml/screen/device_display_model.hpp"

#include <utility>

namespace vq::odr::renderer {

DeviceDisplayModel::DeviceDisplayModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : QObject(parent), deviceInfo_(std::move(deviceInfo)), globalViewState_(new GlobalViewStateViewModel(this)),
      instanceClientState_(new InstanceClientStateModel(this)),
      // The plug-in chain page joins before the mixer once it exists; until
      // then the mixer's parameter buttons stay empty.
      mixerModel_(new MixerModel(nullptr, this))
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
