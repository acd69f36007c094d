// The updater's logic on its macOS device layer, here over the stand-in IOKit
// with the emulated DFU keyboard on it.

#include "logic/tamk3_upgrade_logic.hpp"
#include "payload_folder.hpp"
#include "virtual_update_clock.hpp"

#include "kestrel2/usb/testing/emulated_dfu_device.hpp"
#include "macos/fake_iokit_bus.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

namespace VQ::Testing {
namespace {

using namespace std::chrono_literals;
using Kestrel2::MacOS::FakeIOKitBus;
using Kestrel2::MacOS::FakeMacPlatform;
using Kestrel2::Testing::EmulatedDFUDevice;
using Kestrel2::Testing::EmulatedDFUSpec;

// A K61 in application mode with its DFU run-time interface.
EmulatedDFUSpec k61Spec()
{
    EmulatedDFUSpec spec;
    spec.application.vendorId = 0x3A55;
    spec.application.productId = 0x2110;
    spec.application.version = 0x0123;
    spec.application.manufacturer = "Tamsor";
    spec.application.product = "K61 MK3";
    spec.application.serialNumber = "K61SERIAL";
    spec.functional = {0x0F, 255, 1024};  // download, upload, manifestation tolerant, will detach
    return spec;
}

using vq::testing::eventually;

class MacOSLayerUpdateTest : public ::testing::Test {
protected:
    void start(EmulatedDFUSpec spec)
    {
        emulated = std::make_unique<EmulatedDFUDevice>(bus, std::move(spec));
        auto owned = std::make_unique<VirtualUpdateClock>([this](std::chrono::milliseconds duration) {
            emulated->advance(duration);
        });
        logic = std::make_unique<TAMK3UpdaterUpgradeLogic>(
            TAMK3UpdaterUpgradeLogic::Settings{payloadFolder.payloadPath(), "https://support.example/updates"},
            std::move(owned));
    }

    // The control requests of the DFU class (bmRequestType 0x21 and 0xA1)
    // that went through the device interfaces.
    std::vector<std::string> dfuRequests() const
    {
        std::vector<std::string> lines;
        for (auto const& line : platform.requests())
            if (line.starts_with("21 ") || line.starts_with("a1 "))
                lines.push_back(line);
        return lines;
    }

    // Destroyed in reverse: the logic first, the platform last.
    PayloadFolder payloadFolder;
    FakeMacPlatform platform;
    FakeIOKitBus bus{platform};
    std::unique_ptr<EmulatedDFUDevice> emulated;
    std::unique_ptr<TAMK3UpdaterUpgradeLogic> logic;
    std::atomic<int> result{42};
};

TEST_F(MacOSLayerUpdateTest, AK61IsUpdatedThroughTheLayerAndHoldsThePayload)
{
    std::vector<std::uint8_t> payload(10 * 1024 + 300);
    std::iota(payload.begin(), payload.end(), std::uint8_t(7));
    payloadFolder.writePayload(payload);
    start(k61Spec());

    ASSERT_TRUE(logic->connectInNormalMode());
    const DeviceInfo found = logic->getDeviceInfo();
    EXPECT_EQ(found.productId, 0x2110);
    EXPECT_EQ(found.serialNumber, "K61SERIAL");
    EXPECT_EQ(found.product, "K61 MK3");
    EXPECT_EQ(found.installedVersion, "1.2.3");

    ASSERT_TRUE(logic->resetIntoUpdateMode());
    EXPECT_TRUE(emulated->inDFUMode());
    EXPECT_EQ(logic->getDeviceInfo().productId, 0x2112);
    // The detach request, with the time-out of the DFU requests.
    ASSERT_FALSE(dfuRequests().empty());
    EXPECT_EQ(dfuRequests().front(), "21 00 00ff 0000 0000 timed 5000/5000");

    ASSERT_TRUE(logic->performUpdate(result));
    ASSERT_TRUE(eventually([this] { return result != kUpdateRunning; }));
    EXPECT_EQ(result, kUpdateDownloaded);
    EXPECT_EQ(emulated->flash(), payload);
    // Ten full blocks, the rest, and the end block under the rest's number.
    EXPECT_EQ(emulated->downloadBlocks().size(), 12u);
    EXPECT_TRUE(eventually([this] { return !logic->isUpdateRunning(); }));
    EXPECT_FALSE(emulated->inDFUMode());
    // The worker let the keyboard go; every service reference the layer took
    // is given back once the logic is gone.
    logic.reset();
    EXPECT_EQ(platform.outstandingReferences(), 0);
}

}  // namespace
}  // namespace VQ::Testing
