#include "kestrel2/usb/vquc_device.hpp"
#include "usb_bus_fixture.hpp"

#include <atomic>
#include <memory>

namespace VQ::Kestrel2::Testing {
namespace {

constexpr std::uint8_t kVendorInterface = 1;
constexpr std::uint8_t kInterruptOut = 0x05;

class VQUCDeviceTest : public USBBusTest {
protected:
    std::shared_ptr<VirtualUSBDevice> plug()
    {
        DeviceSpec spec = keyboardSpec();
        spec.interfaces[1].endpoints.push_back(interruptEndpoint(kInterruptOut));
        return testbed.plug(spec);
    }
    std::unique_ptr<VQUCDevice> connect()
    {
        auto device = std::make_unique<VQUCDevice>();
        EXPECT_TRUE(device->connect(onlyHandle()));
        return device;
    }
};

// What a read callback received.
struct Blocks {
    void add(std::uint8_t const* data, int length)
    {
        std::lock_guard lock(mutex);
        blocks.emplace_back(data, data + length);
        threads.push_back(threadName());
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return blocks.size();
    }
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::string> threads;
};

TEST_F(VQUCDeviceTest, OpeningClaimsTheInterfaceOnce)
{
    auto virtualDevice = plug();
    auto device = connect();
    EXPECT_EQ(device->getType(), eUSBDeviceTypeVendor);
    EXPECT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkOut));
    EXPECT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkOut));
    EXPECT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkIn | VQUCDevice::ePipeInterruptOut));
    EXPECT_EQ(virtualDevice->claimCount(kVendorInterface), 1u);

    device->closePipes();
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    EXPECT_FALSE(device->writePipe(VQUCDevice::ePipeBulkOut, nullptr, 0));
}

TEST_F(VQUCDeviceTest, RefusesPipesItCannotOpen)
{
    auto virtualDevice = plug();
    VQUCDevice unconnected;
    EXPECT_FALSE(unconnected.openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkOut));

    auto device = connect();
    EXPECT_FALSE(device->openPipes(kBulkDisplaySubclass, 0));
    EXPECT_FALSE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeInterruptIn | VQUCDevice::ePipeBulkOut));
    EXPECT_FALSE(device->openPipes(0x42, VQUCDevice::ePipeBulkOut));  // no such subclass
    EXPECT_EQ(virtualDevice->claimCount(kVendorInterface), 0u);
}

TEST_F(VQUCDeviceTest, WritesGoOnlyToOpenOutPipes)
{
    auto virtualDevice = plug();
    auto device = connect();
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
    EXPECT_FALSE(device->writePipe(VQUCDevice::ePipeBulkOut, data.data(), 5));  // not open yet
    ASSERT_TRUE(device->openPipes(kBulkDisplaySubclass,
                                  VQUCDevice::ePipeBulkOut | VQUCDevice::ePipeInterruptOut | VQUCDevice::ePipeBulkIn));
    for (unsigned pipe : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 9u, 16u})
        EXPECT_FALSE(device->writePipe(pipe, data.data(), 5)) << pipe;

    EXPECT_TRUE(device->writePipe(VQUCDevice::ePipeBulkOut, data.data(), 5));
    EXPECT_TRUE(device->writePipe(VQUCDevice::ePipeInterruptOut, data.data(), 2));
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut), std::vector<std::vector<std::uint8_t>>{data});
    EXPECT_EQ(virtualDevice->outTransfers(kInterruptOut), (std::vector<std::vector<std::uint8_t>>{{1, 2}}));

    virtualDevice->limitOutTransfers(kBulkOut, 4);
    EXPECT_FALSE(device->writePipe(VQUCDevice::ePipeBulkOut, data.data(), 5));  // short write
    EXPECT_EQ(device->readPipe(VQUCDevice::ePipeBulkIn, nullptr, 0), 0);
}

TEST_F(VQUCDeviceTest, ReadBlocksReachTheCallbackOnTheEventThread)
{
    auto virtualDevice = plug();
    auto device = connect();
    Blocks blocks;
    EXPECT_TRUE(device->setReadCallback([&](std::uint8_t const* data, int length) { blocks.add(data, length); }));
    ASSERT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkIn));
    virtualDevice->queueIn(kBulkIn, {1, 2, 3});
    virtualDevice->queueIn(kBulkIn, std::vector<std::uint8_t>(600, 9));  // more than the 512-byte buffer
    ASSERT_TRUE(eventually([&] { return blocks.count() == 2; }));
    EXPECT_EQ(blocks.blocks[0], (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(blocks.blocks[1].size(), 512u);
    EXPECT_EQ(blocks.threads[0], "Kestrel libUSB ");

    device->resetReadCallback();
    virtualDevice->queueIn(kBulkIn, {4});
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));  // read again: the block was taken
    EXPECT_EQ(blocks.count(), 2u);
}

TEST_F(VQUCDeviceTest, ReadingBeforeACallbackIsSetDropsTheBlocks)
{
    auto virtualDevice = plug();
    auto device = connect();
    ASSERT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkIn));
    virtualDevice->queueIn(kBulkIn, {1});
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));  // taken and read again

    Blocks blocks;
    device->setReadCallback([&](std::uint8_t const* data, int length) { blocks.add(data, length); });
    virtualDevice->queueIn(kBulkIn, {2});
    ASSERT_TRUE(eventually([&] { return blocks.count() == 1; }));
    EXPECT_EQ(blocks.blocks[0], (std::vector<std::uint8_t>{2}));
}

TEST_F(VQUCDeviceTest, DestroyingADeviceWithAReadPendingEndsTheRead)
{
    auto virtualDevice = plug();
    auto device = connect();
    std::atomic<int> calls = 0;
    device->setReadCallback([&](std::uint8_t const*, int) { ++calls; });
    ASSERT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkIn | VQUCDevice::ePipeBulkOut));
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));

    device.reset();
    EXPECT_EQ(virtualDevice->pendingIn(kBulkIn), 0u);
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    virtualDevice->queueIn(kBulkIn, {1});
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(VQUCDeviceTest, DisconnectClosesThePipes)
{
    auto virtualDevice = plug();
    auto device = connect();
    ASSERT_TRUE(device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkIn | VQUCDevice::ePipeBulkOut));
    device->disconnect();
    EXPECT_EQ(virtualDevice->pendingIn(kBulkIn), 0u);
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    EXPECT_FALSE(device->isConnected());
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
