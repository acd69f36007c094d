#pragma once

#include "logic/device_info.hpp"

#include <atomic>

namespace VQ {

// The outcome of an update as performUpdate and its worker write it.
enum UpdateResult : int {
    kUpdateRunning = 0,
    kUpdateDownloaded = 1,        // image downloaded, keyboard sent back to application mode
    kUpdateNoDFUDevice = -1,      // no keyboard connected in DFU mode
    kUpdateDownloadFailed = -2,   // the download failed; an abort was sent
    kUpdatePayloadUnusable = -3,  // payload missing, empty, too large or not mappable; nothing was sent
};

// The device-specific half of the updater, as the controller drives it from
// the GUI thread. Every operation runs on the caller's thread and blocks it
// while it waits; only the download runs on a worker thread of its own.
class UpdaterUpgradeLogic {
public:
    UpdaterUpgradeLogic() = default;
    // Implementations end their worker before they go.
    virtual ~UpdaterUpgradeLogic() = default;
    UpdaterUpgradeLogic(UpdaterUpgradeLogic const&) = delete;
    UpdaterUpgradeLogic& operator=(UpdaterUpgradeLogic const&) = delete;

    // Looks once for a keyboard, in either mode, and connects to it; true
    // when connected afterwards.
    virtual bool connectInNormalMode() = 0;
    // Brings the connected keyboard into DFU mode and reconnects to it there.
    virtual bool resetIntoUpdateMode() = 0;
    // True when connected in DFU mode, or when the keyboard last connected to
    // is found again in DFU mode.
    virtual bool connectInUpdateMode() = 0;
    // Starts the download on a worker; false with `result` kUpdateNoDFUDevice
    // when no keyboard is connected in DFU mode, else `result` is
    // kUpdateRunning until the worker writes the outcome, as its last action.
    // `result` must outlive the worker (see applicationCloseRequest).
    virtual bool performUpdate(std::atomic<int>& result) = 0;
    // The keyboard as read when it was connected; no USB traffic.
    virtual DeviceInfo getDeviceInfo() const = 0;
    // True while a worker runs, after waiting up to 500 ms for it to end.
    virtual bool isUpdateRunning() = 0;
    // At application close: waits up to 500 ms for a worker, then interrupts
    // it at its final wait and waits for it to end; afterwards nothing writes
    // a result any more.
    virtual void applicationCloseRequest() = 0;
};

}  // namespace VQ
