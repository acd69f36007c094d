#include "logic/tamk3_upgrade_logic.hpp"

#include "logic/firmware_payload.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "toolcli/progress_line.hpp"

#ifndef VQ_UPDATER_TROUBLESHOOTING_URL
#error "VQ_UPDATER_TROUBLESHOOTING_URL (the support article on firmware-update problems) must be set by the build"
#endif

namespace VQ {

using Kestrel2::DFUDevice;

TAMK3UpdaterUpgradeLogic::TAMK3UpdaterUpgradeLogic()
    : TAMK3UpdaterUpgradeLogic({FirmwarePayload::bundledPath(), VQ_UPDATER_TROUBLESHOOTING_URL},
                               std::make_unique<SteadyUpdateClock>())
{
}

TAMK3UpdaterUpgradeLogic::TAMK3UpdaterUpgradeLogic(Settings settings, std::unique_ptr<UpdateClock> clock)
    : settings_(std::move(settings)), clock_(std::move(clock))
{
    dfu_.setWaitFunction([this](std::chrono::milliseconds duration) { clock_->sleep(duration); });
}

TAMK3UpdaterUpgradeLogic::~TAMK3UpdaterUpgradeLogic()
{
    worker_.reset();
}

bool TAMK3UpdaterUpgradeLogic::connectInNormalMode()
{
    // The 49-key model's DFU filter with any product id: every device of the
    // maker; onDeviceFound picks the keyboards.
    Kestrel2::USBDeviceFilter filter = Kestrel2::USBDeviceDB::PlenaraTamsorK49MK3DFU;
    filter.productId = 0;
    Kestrel2::USBDeviceFactory factory;
    factory.setCallbacks(
        [this](Kestrel2::USBDeviceOSHandle const& handle, Kestrel2::USBDeviceFilter const& found) {
            onDeviceFound(handle, found);
        },
        nullptr);
    factory.initWithDeviceFilter(filter, false);
    return dfu_.isConnected();
}

void TAMK3UpdaterUpgradeLogic::onDeviceFound(Kestrel2::USBDeviceOSHandle const& handle,
                                             Kestrel2::USBDeviceFilter const& filter)
{
    Kestrel2::USBDeviceInfo info;
    if (!Kestrel2::USBDeviceFactory::getDeviceInfoForOSHandleWithFilter(handle, filter, info, false) ||
        !TAMK3::isAcceptedProductId(info.productId))
        return;
    // With several keyboards attached, the last one reported stays connected.
    dfu_.connect(handle);
}

bool TAMK3UpdaterUpgradeLogic::resetIntoUpdateMode()
{
    if (!dfu_.isConnected())
        return false;
    if (dfu_.getMode() == DFUDevice::eModeDFU)
        return true;
    if (!dfu_.sendDFUDetach())
        return false;
    clock_->sleep(kDetachWait);
    return dfu_.reconnectInDFUMode() && connectedWithTransferSize();
}

bool TAMK3UpdaterUpgradeLogic::connectInUpdateMode()
{
    if (connectedInDFUMode())
        return true;
    return dfu_.reconnectInDFUMode() && connectedWithTransferSize();
}

bool TAMK3UpdaterUpgradeLogic::performUpdate(std::atomic<int>& result)
{
    // An earlier worker has published its result by now; it is joined, never
    // dropped, before the device is looked at.
    worker_.reset();
    if (!connectedInDFUMode()) {
        result = kUpdateNoDFUDevice;
        return false;
    }
    result = kUpdateRunning;
    worker_ = std::make_unique<UpdateWorker>([this, &result](std::stop_token stop) { flashFirmware(result, stop); });
    return true;
}

DeviceInfo TAMK3UpdaterUpgradeLogic::getDeviceInfo() const
{
    return TAMK3::describeDevice(dfu_.isConnected() ? &dfu_.getUSBDeviceInfo() : nullptr,
                                 settings_.troubleshootingUrl);
}

bool TAMK3UpdaterUpgradeLogic::isUpdateRunning()
{
    if (!worker_)
        return false;
    if (!worker_->waitFor(*clock_, kWorkerWait))
        return true;
    worker_.reset();
    return false;
}

void TAMK3UpdaterUpgradeLogic::applicationCloseRequest()
{
    if (!worker_)
        return;
    if (!worker_->waitFor(*clock_, kWorkerWait))
        worker_->requestStop();
    // A download still under way is finished; the stop takes effect at the
    // final wait, so no result is written after this.
    worker_.reset();
}

bool TAMK3UpdaterUpgradeLogic::connectedInDFUMode() const
{
    return dfu_.isConnected() && dfu_.getMode() == DFUDevice::eModeDFU;
}

bool TAMK3UpdaterUpgradeLogic::connectedWithTransferSize() const
{
    std::uint8_t mode = 0;
    std::uint8_t attributes = 0;
    std::uint16_t detachTimeout = 0;
    std::uint16_t transferSize = 0;
    dfu_.getDFUInfo(mode, attributes, detachTimeout, transferSize);
    return dfu_.isConnected() && transferSize != 0;
}

void TAMK3UpdaterUpgradeLogic::flashFirmware(std::atomic<int>& result, std::stop_token stop)
{
    if (!connectedInDFUMode()) {
        result = kUpdateNoDFUDevice;
        return;
    }
    const UpdateResult outcome = downloadPayload();
    dfu_.returnToAPPMode();
    dfu_.disconnect();
    if (!clock_->sleepUnlessStopped(kRestartWait, stop))
        return;
    result = outcome;
}

UpdateResult TAMK3UpdaterUpgradeLogic::downloadPayload()
{
    const auto payload = FirmwarePayload::map(settings_.payloadPath);
    if (!payload)
        return kUpdatePayloadUnusable;
    Kestrel2::DFU::GetStatus status;
    // Started from a terminal, the write's progress shows there.
    toolcli::ProgressLine line;
    dfu_.setProgressFunction([&line](std::uint64_t written, std::uint64_t total) { line.update(written, total); });
    const bool written = dfu_.writeImage(payload->data(), payload->size(), status);
    dfu_.setProgressFunction(nullptr);
    line.finish();
    if (written)
        return kUpdateDownloaded;
    dfu_.sendDFUAbort();
    return kUpdateDownloadFailed;
}

}  // namespace VQ
