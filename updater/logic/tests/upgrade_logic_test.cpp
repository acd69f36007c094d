#include "logic/tamk3_upgrade_logic.hpp"
#include "payload_folder.hpp"
#include "virtual_update_clock.hpp"

#include "kestrel2/usb/tests/dfu_bus_fixture.hpp"

#include <fstream>
#include <numeric>

namespace VQ::Testing {
namespace {

using namespace std::chrono_literals;
using Kestrel2::Testing::DeviceSpec;
using Kestrel2::Testing::dfuSpec;
using Kestrel2::Testing::EmulatedDFUSpec;
using Kestrel2::Testing::eventually;
using Kestrel2::Testing::keyboardSpec;

// A 32-key model, which the updater does not serve.
DeviceSpec k32Spec()
{
    DeviceSpec spec = keyboardSpec("K32SERIAL");
    spec.productId = 0x2410;
    return spec;
}

constexpr std::uint8_t kWillDetach = 0x0F;  // download, upload, manifestation tolerant, will detach
constexpr std::uint8_t kNoWillDetach = 0x07;
constexpr char kSupportLink[] = "https://support.example/updates";

std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(3));
    return bytes;
}

// The logic against emulated keyboards, its waits in the devices' time.
class UpgradeLogicTest : public Kestrel2::Testing::DFUBusTest {
protected:
    void TearDown() override { logic.reset(); }

    // A keyboard with the maker's DFU run-time interface, in application
    // mode unless asked otherwise, and a new logic to drive it.
    void plugKeyboard(std::uint8_t attributes = kWillDetach, bool inDFUMode = false, std::uint16_t version = 0x0123)
    {
        logic.reset();
        EmulatedDFUSpec spec = dfuSpec({attributes, 255, 1024}, inDFUMode);
        spec.application.version = version;
        plugDFU(std::move(spec));
        makeLogic();
    }

    void makeLogic()
    {
        auto owned = std::make_unique<VirtualUpdateClock>([this](std::chrono::milliseconds duration) {
            if (!emulated)
                return;
            emulated->advance(duration);
            settle();
        });
        clock = owned.get();
        logic = std::make_unique<TAMK3UpdaterUpgradeLogic>(
            TAMK3UpdaterUpgradeLogic::Settings{payloadPath, kSupportLink}, std::move(owned));
    }

    void writePayload(std::vector<std::uint8_t> const& bytes) { payloadFolder.writePayload(bytes); }

    // Connected in DFU mode, the update started; waits for its result.
    int update()
    {
        EXPECT_TRUE(logic->connectInNormalMode());
        emulated->clearLog();
        EXPECT_TRUE(logic->performUpdate(result));
        EXPECT_TRUE(eventually([this] { return result != kUpdateRunning; }, 30s));
        return result;
    }

    // The names of the DFU class and vendor requests of the log
    // ("21 00 00ff 0002 0000 DFU_DETACH -> 0 bytes").
    std::vector<std::string> requestNames() const
    {
        std::vector<std::string> names;
        for (auto const& line : requests())
            names.push_back(line.substr(21, line.find(" ->") - 21));
        return names;
    }

    PayloadFolder payloadFolder;
    const std::filesystem::path payloadPath = payloadFolder.payloadPath();
    std::unique_ptr<TAMK3UpdaterUpgradeLogic> logic;
    VirtualUpdateClock* clock = nullptr;  // owned by the logic
    std::atomic<int> result{42};
};

TEST_F(UpgradeLogicTest, ConnectsOnlyAnAcceptedKeyboardAndDescribesIt)
{
    plugKeyboard();
    // A K32, reported after the keyboard, is passed over.
    plugAndSettle(k32Spec());

    const DeviceInfo before = logic->getDeviceInfo();
    EXPECT_EQ(before.productId, 0);
    EXPECT_EQ(before.picturePath, "TAMK3/pictures/device.png");
    EXPECT_EQ(before.troubleshootingUrl, kSupportLink);

    ASSERT_TRUE(logic->connectInNormalMode());
    const DeviceInfo info = logic->getDeviceInfo();
    EXPECT_EQ(info.productId, 0x2100);
    EXPECT_EQ(info.serialNumber, "A1B2C3");
    EXPECT_EQ(info.product, "K49 MK3");
    EXPECT_EQ(info.installedVersion, "1.2.3");
    EXPECT_EQ(info.newestVersion, "2.0.7");
    EXPECT_TRUE(info.updateAvailable);
    EXPECT_EQ(info.picturePath, "TAMK3/pictures/device.png");
    EXPECT_EQ(info.troubleshootingUrl, kSupportLink);
    EXPECT_TRUE(logic->connectInNormalMode());  // still connected
}

TEST_F(UpgradeLogicTest, AKeyboardAtTheNewestVersionHasNoUpdate)
{
    plugKeyboard(kWillDetach, false, 0x0207);
    ASSERT_TRUE(logic->connectInNormalMode());
    EXPECT_EQ(logic->getDeviceInfo().installedVersion, "2.0.7");
    EXPECT_FALSE(logic->getDeviceInfo().updateAvailable);
}

TEST_F(UpgradeLogicTest, WithoutAKeyboardNothingConnects)
{
    makeLogic();
    plugAndSettle(k32Spec());
    EXPECT_FALSE(logic->connectInNormalMode());
    EXPECT_FALSE(logic->resetIntoUpdateMode());
    EXPECT_EQ(logic->getDeviceInfo().installedVersion, "");
}

TEST_F(UpgradeLogicTest, ResetIntoUpdateModeDetachesAndReconnectsInDFUMode)
{
    struct Case {
        std::uint8_t attributes;
        char const* detach;
    };
    for (auto const& c : {Case{kWillDetach, "DFU_DETACH"}, Case{kNoWillDetach, "XMOS_DFU_RESETINTODFU"}}) {
        SCOPED_TRACE(c.detach);
        plugKeyboard(c.attributes);
        ASSERT_TRUE(logic->connectInNormalMode());
        emulated->clearLog();

        ASSERT_TRUE(logic->resetIntoUpdateMode());
        EXPECT_EQ(requestNames(), std::vector<std::string>{c.detach});
        EXPECT_TRUE(emulated->inDFUMode());
        EXPECT_EQ(logic->getDeviceInfo().productId, 0x2102);
        EXPECT_EQ(logic->getDeviceInfo().serialNumber, "A1B2C3");
        ASSERT_FALSE(clock->waits().empty());
        EXPECT_EQ(clock->waits().front(), 5s);
        EXPECT_TRUE(logic->connectInUpdateMode());
    }
}

TEST_F(UpgradeLogicTest, AKeyboardAlreadyInDFUModeNeedsNoDetach)
{
    plugKeyboard(kWillDetach, true);
    ASSERT_TRUE(logic->connectInNormalMode());
    EXPECT_EQ(logic->getDeviceInfo().productId, 0x2102);
    emulated->clearLog();
    EXPECT_TRUE(logic->resetIntoUpdateMode());
    EXPECT_TRUE(logic->connectInUpdateMode());
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(clock->waits().empty());
}

TEST_F(UpgradeLogicTest, TheUpdateFlashesThePayloadAndPublishesOnlyAfterTheRestartWait)
{
    const auto payload = pattern(100 * 1024);
    writePayload(payload);
    plugKeyboard(kWillDetach, true);
    ASSERT_TRUE(logic->connectInNormalMode());
    clock->holdFinalWait(true);
    ASSERT_TRUE(logic->performUpdate(result));
    ASSERT_TRUE(clock->waitUntilHeldInFinalWait());

    // Everything is sent, the keyboard is on its way back; the result waits.
    EXPECT_EQ(result, kUpdateRunning);
    EXPECT_EQ(emulated->flash(), payload);
    EXPECT_EQ(emulated->downloadBlocks().size(), 101u);
    EXPECT_EQ(requestNames().back(), "DFU_DETACH");
    EXPECT_EQ(clock->waits().back(), 10s);
    EXPECT_TRUE(logic->isUpdateRunning());

    clock->holdFinalWait(false);
    ASSERT_TRUE(eventually([this] { return result != kUpdateRunning; }));
    EXPECT_EQ(result, kUpdateDownloaded);
    EXPECT_TRUE(eventually([this] { return !logic->isUpdateRunning(); }));
    EXPECT_FALSE(emulated->inDFUMode());
    EXPECT_EQ(logic->getDeviceInfo().installedVersion, "");  // the worker disconnected
}

TEST_F(UpgradeLogicTest, AnUnusablePayloadSendsNothingButStillReturnsToApplicationMode)
{
    struct Case {
        char const* name;
        std::function<void(std::filesystem::path const&)> make;
    };
    const Case cases[] = {
        {"missing", [](std::filesystem::path const&) {}},
        {"empty", [](std::filesystem::path const& path) { std::ofstream(path).flush(); }},
        // Its length does not fit the 32 bits a download carries.
        {"over 4 GiB",
         [](std::filesystem::path const& path) {
             std::ofstream(path).flush();
             std::filesystem::resize_file(path, (std::uintmax_t(1) << 32) + 1);
         }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(payloadPath);
        c.make(payloadPath);
        plugKeyboard(kWillDetach, true);
        EXPECT_EQ(update(), kUpdatePayloadUnusable);
        EXPECT_EQ(requestNames(), std::vector<std::string>{"DFU_DETACH"});
        EXPECT_EQ(clock->waits().back(), 10s);
    }
}

TEST_F(UpgradeLogicTest, AFailingDownloadIsAbortedAndReportedAsMinusTwo)
{
    writePayload(pattern(8 * 1024));
    plugKeyboard(kWillDetach, true);
    emulated->stallRequests(0x21, Kestrel2::DFU::eDownload, 2);
    EXPECT_EQ(update(), kUpdateDownloadFailed);
    const auto names = requestNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"DFU_ABORT", "DFU_DETACH"}));
}

TEST_F(UpgradeLogicTest, InApplicationModeTheUpdateIsRefusedAndNoWorkerStarts)
{
    writePayload(pattern(1024));
    plugKeyboard();
    ASSERT_TRUE(logic->connectInNormalMode());
    emulated->clearLog();
    EXPECT_FALSE(logic->performUpdate(result));
    EXPECT_EQ(result, kUpdateNoDFUDevice);
    EXPECT_FALSE(logic->isUpdateRunning());
    // Without a worker, closing does not wait.
    logic->applicationCloseRequest();
    EXPECT_TRUE(clock->waits().empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(UpgradeLogicTest, ClosingOrDestroyingStopsAWorkerAtItsFinalWaitWithoutAResult)
{
    writePayload(pattern(4 * 1024));
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "application close");
        plugKeyboard(kWillDetach, true);
        ASSERT_TRUE(logic->connectInNormalMode());
        clock->holdFinalWait(true);
        result = 42;
        ASSERT_TRUE(logic->performUpdate(result));
        ASSERT_TRUE(clock->waitUntilHeldInFinalWait());
        if (destroy) {
            logic.reset();
        } else {
            logic->applicationCloseRequest();
            EXPECT_EQ(clock->waits().back(), 500ms);
            EXPECT_FALSE(logic->isUpdateRunning());
        }
        // Nothing is written once the logic let go of the worker.
        EXPECT_EQ(result, kUpdateRunning);
    }
}

}  // namespace
}  // namespace VQ::Testing
