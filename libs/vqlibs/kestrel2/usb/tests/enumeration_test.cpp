/*
 * Checks how the device factory finds USB devices, filters them and reports their arrival and
 * removal, on an emulated bus. Devices already present are reported on the caller's thread during
 * initialisation, later ones on the library's own thread, so the recorder shared by these tests
 * locks its lists. Tests wait for a count to be reached before they look at the recorded handles.
 * The last two tests make opening a device fail with a spy on libusb and check the retries.
 */
#include "kestrel2/usb/testing/libusb_spy.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "usb_bus_fixture.hpp"

#include <thread>

namespace VQ::Kestrel2::Testing {
namespace {

// Vendor and product id 0 match any device, so this filter selects by the HID kind alone.
const USBDeviceFilter kHIDFilter(eUSBDeviceTypeHID, "hid-guid-magic", "IOHIDDevice", 0, 0);

// Records what a factory reports, from whichever thread.
struct Reports {
    void added(USBDeviceOSHandle const& handle)
    {
        std::lock_guard lock(mutex);
        addedHandles.push_back(handle);
        // Kept in step with addedHandles: the same index names the thread that reported that
        // handle.
        addedThreads.push_back(threadName());
    }
    void removed(USBDeviceOSHandle const& handle)
    {
        std::lock_guard lock(mutex);
        removedHandles.push_back(handle);
    }
    // Takes the lock because tests poll this while the library's thread may be adding. Once the
    // expected count is reached they read the lists directly.
    std::size_t addedCount()
    {
        std::lock_guard lock(mutex);
        return addedHandles.size();
    }
    std::size_t removedCount()
    {
        std::lock_guard lock(mutex);
        return removedHandles.size();
    }
    // The callbacks hold a pointer to this object, so it has to outlive the factory. The tests
    // declare it before the factory, which is then destroyed first.
    void attach(USBDeviceFactory& factory)
    {
        factory.setCallbacks([this](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { added(handle); },
                             [this](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { removed(handle); });
    }

    std::mutex mutex;
    std::vector<USBDeviceOSHandle> addedHandles;
    std::vector<std::string> addedThreads;
    std::vector<USBDeviceOSHandle> removedHandles;
};

class EnumerationTest : public USBBusTest {};

TEST_F(EnumerationTest, PresentDeviceIsReportedOnceOnTheCallersThreadFromTheCache)
{
    auto device = testbed.plug(keyboardSpec());
    Reports reports;
    USBDeviceFactory factory;
    reports.attach(factory);
    EXPECT_TRUE(factory.initWithDeviceFilter(kHIDFilter, false));

    ASSERT_EQ(reports.addedCount(), 1u);  // before initWithDeviceFilter returned
    EXPECT_EQ(reports.addedThreads[0], threadName());
    EXPECT_EQ(reports.removedCount(), 0u);

    // Taken after the enumeration, which may talk to the device. The queries that follow must
    // leave the count unchanged, so their answers come from the cache.
    const std::size_t requests = device->controlRequestCount();
    USBDeviceInfo info;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(USBDevice::getDeviceInfoForOSHandle(reports.addedHandles[0], info, true));
    USBDeviceInfo viaFilter;
    // The last argument false leaves the serial number empty, as checked at the end, while the ids
    // are still filled in.
    ASSERT_TRUE(kHIDFilter.getDeviceInfoForOSHandle(reports.addedHandles[0], viaFilter, false));
    EXPECT_EQ(device->controlRequestCount(), requests);

    EXPECT_EQ(info.vendorId, kVendorId);
    EXPECT_EQ(info.productId, kProductId);
    EXPECT_EQ(info.version, 0x0123);
    EXPECT_EQ(info.manufacturer, "Tamsor");
    EXPECT_EQ(info.product, "K49 MK3");
    EXPECT_EQ(info.serialNumber, "A1B2C3");
    EXPECT_EQ(viaFilter.productId, kProductId);
    EXPECT_TRUE(viaFilter.serialNumber.empty());
}

TEST_F(EnumerationTest, FiltersMatchKindVendorAndProduct)
{
    testbed.plug(keyboardSpec());
    DeviceSpec bulkOnly = keyboardSpec("B");
    bulkOnly.productId = 0x2110;
    bulkOnly.interfaces = {vendorInterface(0, kBulkDisplaySubclass, {bulkEndpoint(kBulkOut)})};
    testbed.plug(bulkOnly);
    DeviceSpec otherVendor = keyboardSpec("C");
    otherVendor.vendorId = 0x1111;
    testbed.plug(otherVendor);

    struct Case {
        USBDeviceFilter filter;
        std::size_t expected;
    };
    // Of the three devices, the first keyboard and the one of vendor 0x1111 have a HID interface,
    // while the bulk-only one, 0x2110, has none. That gives 3 for any USB device but 2 for HID,
    // and 0 for HID together with product 0x2110.
    const Case cases[] = {
        {USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, 0, 0), 3},
        {USBDeviceFilter(eUSBDeviceTypeHID, "", nullptr, 0, 0), 2},
        {USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, kVendorId, 0), 2},
        {USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, kVendorId, 0x2110), 1},
        {USBDeviceFilter(eUSBDeviceTypeHID, "", nullptr, kVendorId, 0x2110), 0},
        {USBDeviceFilter(eUSBDeviceTypeVendor, "", nullptr, 0x1111, kProductId), 1},
    };
    for (auto const& c : cases)
        EXPECT_EQ(enumerate(c.filter).size(), c.expected)
            << "type " << c.filter.type << " vendor " << c.filter.vendorId << " product " << c.filter.productId;
}

TEST_F(EnumerationTest, HotPlugGivesOneArrivalAndOneRemovalWithTheSameHandle)
{
    Reports reports;
    USBDeviceFactory factory;
    reports.attach(factory);
    ASSERT_TRUE(factory.initWithDeviceFilter(kHIDFilter, true));
    EXPECT_EQ(reports.addedCount(), 0u);

    DeviceSpec noHID = keyboardSpec("X");
    // With its only interface a vendor one, this device must pass the HID filter unreported, both
    // when it arrives and when it leaves.
    noHID.interfaces = {vendorInterface(0, kBulkDisplaySubclass, {bulkEndpoint(kBulkOut)})};
    auto ignored = testbed.plug(noHID);
    auto device = testbed.plug(keyboardSpec());
    ASSERT_TRUE(eventually([&] { return reports.addedCount() == 1; }));
    // Linux keeps 15 characters of a thread name, so the name ends after the space.
    EXPECT_EQ(reports.addedThreads[0], "Kestrel libUSB ");

    // Departures are handled in order: the ignored device's comes first.
    testbed.unplug(*ignored);
    testbed.unplug(*device);
    ASSERT_TRUE(eventually([&] { return reports.removedCount() == 1; }));
    // Compares the underlying pointers: a removal must hand back the very device object of the
    // arrival, so that a client can find its entry by it.
    EXPECT_EQ(reports.removedHandles[0].get(), reports.addedHandles[0].get());
    EXPECT_EQ(reports.addedCount(), 1u);
}

TEST_F(EnumerationTest, NoCallbackRunsAfterDeInit)
{
    Reports stopped;
    USBDeviceFactory factory;
    stopped.attach(factory);
    ASSERT_TRUE(factory.initWithDeviceFilter(kHIDFilter, true));
    factory.deInit();

    // A second factory sees the arrival in the same emission.
    Reports sentinel;
    // A report that never comes cannot be waited for. The arrival at this running factory marks
    // the moment by which the stopped one would have been told.
    USBDeviceFactory running;
    sentinel.attach(running);
    ASSERT_TRUE(running.initWithDeviceFilter(kHIDFilter, true));
    testbed.plug(keyboardSpec());
    ASSERT_TRUE(eventually([&] { return sentinel.addedCount() == 1; }));
    EXPECT_EQ(stopped.addedCount(), 0u);
}

TEST_F(EnumerationTest, AccessDeniedOpenIsRetriedWithBackOffThenGivenUp)
{
    TraceCapture trace(Logging::info);
    auto device = testbed.plug(keyboardSpec());
    // Far more refusals than the factory makes attempts, so the open never succeeds.
    LibUSBSpy::denyOpen(device->busNumber(), device->address(), 1000);

    EXPECT_TRUE(enumerate(kHIDFilter).empty());

    const auto attempts = LibUSBSpy::openAttempts(device->busNumber(), device->address());
    // The first attempt and eight retries.
    ASSERT_EQ(attempts.size(), 9u);
    // The pauses add up to 100 ms. They are checked as lower bounds only, since a busy machine can
    // stretch a pause but not shorten it.
    const int delaysMs[] = {1, 2, 2, 5, 10, 20, 30, 30};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_GE(attempts[i + 1] - attempts[i], std::chrono::milliseconds(delaysMs[i])) << "retry " << i;
    EXPECT_TRUE(trace.contains("USBDevice: deviceAdded: cannot open 0x")) << trace.text();
    // -3 is libusb's access error, LIBUSB_ERROR_ACCESS.
    EXPECT_TRUE(trace.contains(" (-3)\n")) << trace.text();
}

TEST_F(EnumerationTest, AccessDeniedOpenThatClearsIsReported)
{
    auto device = testbed.plug(keyboardSpec());
    // The first three attempts are refused and the fourth succeeds, after pauses of 1, 2 and 2 ms.
    LibUSBSpy::denyOpen(device->busNumber(), device->address(), 3);
    EXPECT_EQ(enumerate(kHIDFilter).size(), 1u);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
