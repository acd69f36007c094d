#pragma once

#include "logic/updater_upgrade_logic.hpp"

#include <string>
#include <vector>

namespace VQ::Testing {

// An update logic whose answers the test sets; it records the calls and
// keeps the result it was given, which the test writes as the worker would.
class FakeUpgradeLogic final : public UpdaterUpgradeLogic {
public:
    static constexpr char kSupportLink[] = "https://support.example/updates";

    // A keyboard answers connectInNormalMode from now on.
    void attach(std::uint16_t productId, std::uint16_t version)
    {
        const Kestrel2::USBDeviceInfo usb{0x3A55, productId, version, "Tamsor", "K49 MK3", "A1B2C3"};
        device = TAMK3::describeDevice(&usb, kSupportLink);
        present = true;
    }
    void detach() { present = false; }

    bool connectInNormalMode() override
    {
        calls.push_back("connectInNormalMode");
        connected = present;
        return connected;
    }
    bool resetIntoUpdateMode() override
    {
        calls.push_back("resetIntoUpdateMode");
        return connected && resetSucceeds;
    }
    bool connectInUpdateMode() override
    {
        calls.push_back("connectInUpdateMode");
        return updateModeReached;
    }
    bool performUpdate(std::atomic<int>& updateResult) override
    {
        calls.push_back("performUpdate");
        result = &updateResult;
        updateResult = updateStarts ? kUpdateRunning : kUpdateNoDFUDevice;
        return updateStarts;
    }
    DeviceInfo getDeviceInfo() const override
    {
        return connected ? device : TAMK3::describeDevice(nullptr, supportLink);
    }
    bool isUpdateRunning() override { return false; }
    void applicationCloseRequest() override { calls.push_back("applicationCloseRequest"); }

    // What the worker would publish.
    void finish(int outcome) { *result = outcome; }

    bool resetSucceeds = true;
    bool updateModeReached = false;
    bool updateStarts = true;
    std::string supportLink = kSupportLink;
    std::vector<std::string> calls;

private:
    bool present = false;
    bool connected = false;
    DeviceInfo device;
    std::atomic<int>* result = nullptr;
};

}  // namespace VQ::Testing
