#pragma once

#include "logic/update_clock.hpp"
#include "logic/update_worker.hpp"
#include "logic/updater_upgrade_logic.hpp"

#include "kestrel2/usb/dfu_device.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace VQ {

// The update logic of the Tamsor K MK3 (K49, K61, K88): finds the keyboard,
// switches it into DFU mode, downloads the bundled payload on a worker thread
// and sends the keyboard back to application mode.
class TAMK3UpdaterUpgradeLogic final : public UpdaterUpgradeLogic {
public:
    struct Settings {
        std::filesystem::path payloadPath;
        std::string troubleshootingUrl;
    };

    // After a detach, before looking for the keyboard in DFU mode.
    static constexpr std::chrono::seconds kDetachWait{5};
    // After the last request of an update, before its result is published:
    // the keyboard restarts meanwhile.
    static constexpr std::chrono::seconds kRestartWait{10};
    // How long a close or a status query waits for the worker.
    static constexpr std::chrono::milliseconds kWorkerWait{500};

    // The bundled payload, the built-in support link and the steady clock.
    TAMK3UpdaterUpgradeLogic();
    TAMK3UpdaterUpgradeLogic(Settings settings, std::unique_ptr<UpdateClock> clock);
    // Stops the worker at its final wait and joins it first.
    ~TAMK3UpdaterUpgradeLogic() override;

    bool connectInNormalMode() override;
    bool resetIntoUpdateMode() override;
    bool connectInUpdateMode() override;
    bool performUpdate(std::atomic<int>& result) override;
    DeviceInfo getDeviceInfo() const override;
    bool isUpdateRunning() override;
    void applicationCloseRequest() override;

    // The device-added callback of connectInNormalMode's search.
    void onDeviceFound(Kestrel2::USBDeviceOSHandle const& handle, Kestrel2::USBDeviceFilter const& filter);

private:
    bool connectedInDFUMode() const;
    bool connectedWithTransferSize() const;
    // The worker's body.
    void flashFirmware(std::atomic<int>& result, std::stop_token stop);
    UpdateResult downloadPayload();

    const Settings settings_;
    const std::unique_ptr<UpdateClock> clock_;
    Kestrel2::DFUDevice dfu_;
    // Ended by the destructor while the device it uses still exists.
    std::unique_ptr<UpdateWorker> worker_;
};

}  // namespace VQ
