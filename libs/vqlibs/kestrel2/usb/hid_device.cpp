#include "kestrel2/usb/hid_device.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/hid_report_executor.hpp"
#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "kestrel2/usb/manual_reset_event.hpp"
#include "kestrel2/usb/usb_device_os_impl.hpp"

#include <boost/asio/system_timer.hpp>

#include <algorithm>
#include <condition_variable>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kHIDClass = 3;
constexpr std::uint8_t kClassInterfaceOut = 0x21;  // class request to the interface, host to device
constexpr std::uint8_t kClassInterfaceIn = 0xA1;
constexpr std::uint8_t kRequestGetReport = 1;
constexpr std::uint8_t kRequestSetReport = 9;
constexpr std::uint8_t kReportTypeInput = 1;
constexpr std::uint8_t kReportTypeOutput = 2;
constexpr std::uint8_t kReportTypeFeature = 3;
constexpr unsigned kReportTimeoutMs = 100;
constexpr unsigned kInputTransferTimeoutMs = 500;
constexpr std::uint16_t kMaxReceiveBuffer = 256;

// What goes on the wire: an unnumbered report without its id byte.
std::uint8_t* wireData(HIDReport const& report)
{
    auto* data = const_cast<std::uint8_t*>(report.data());  // libusb takes a non-const buffer for both directions
    return report.id() == 0 ? data + 1 : data;
}
std::uint16_t wireLength(HIDReport const& report)
{
    return static_cast<std::uint16_t>(report.id() == 0 ? report.byteCount() - 1 : report.byteCount());
}

bool isInterrupt(libusb_endpoint_descriptor const& endpoint)
{
    return (endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_INTERRUPT;
}
bool isIn(libusb_endpoint_descriptor const& endpoint)
{
    return (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
}

}  // namespace

class HIDDevice::OSImpl : public USBDevice::OSImpl {
public:
    explicit OSImpl(HIDDevice& owner) : owner_(owner) {}

    ~OSImpl() override
    {
        {
            std::lock_guard lock(mutex());
            disconnect();
        }
        std::unique_lock lock(reportMutex_);
        reportTimer_.cancel();
        reportsDelivered_.wait(lock, [this] { return pendingDeliveries_ == 0; });
    }

    bool connect(USBDeviceOSHandle handle) override
    {
        if (!handle) {
            deviceHandle_.reset();
            return false;
        }
        deviceHandle_ = handle.shared();
        const bool claimed = LibUSBDeviceMonitor::instance().withCacheEntry(
            libusb_get_device(handle.get()), [this](DeviceCacheEntry const& entry) {
                libusb_config_descriptor const* config = entry.configuration.get();
                if (!config)
                    return false;
                for (int i = 0; i < config->bNumInterfaces; ++i)
                    for (int a = 0; a < config->interface[i].num_altsetting; ++a)
                        if (config->interface[i].altsetting[a].bInterfaceClass == kHIDClass)
                            return claimInterface(config->interface[i].altsetting[a]);
                return false;
            });
        if (!claimed)
            deviceHandle_.reset();
        return claimed;
    }

    void disconnect() override
    {
        stopInputReports();
        if (interfaceHandle_) {
            libusb_device_handle* handle = interfaceHandle_.get();
            if (const int rc = libusb_release_interface(handle, interfaceNumber_); rc < 0)
                KESTREL2_TRACE(Logging::error, "%s: libusb_release_interface failed %p (%s)\n\n", "HIDDevice",
                               static_cast<void*>(handle), libusb_error_name(rc));
            if (kernelDriverDetached_) {
                if (const int rc = libusb_attach_kernel_driver(handle, interfaceNumber_); rc < 0)
                    KESTREL2_TRACE(Logging::error, "%s: libusb_attach_kernel_driver failed %p (%s)\n\n", "HIDDevice",
                                   static_cast<void*>(handle), libusb_error_name(rc));
                kernelDriverDetached_ = false;
            }
            interfaceHandle_.reset();
            interfaceNumber_ = -1;
        }
        deviceHandle_.reset();
    }

    void startInputReports()
    {
        std::lock_guard lock(transferMutex_);
        if (inputTransfer_ || !deviceHandle_ || inEndpoint_ == 0)
            return;
        receiveBuffer_.assign(std::min(inMaxPacketSize_, kMaxReceiveBuffer), 0);
        inputTransfer_ = libusb_alloc_transfer(0);
        if (!inputTransfer_)
            return;
        libusb_fill_interrupt_transfer(inputTransfer_, deviceHandle_.get(), inEndpoint_, receiveBuffer_.data(),
                                       static_cast<int>(receiveBuffer_.size()), &OSImpl::transferCallback, this,
                                       kInputTransferTimeoutMs);
        transferIdle_.reset();
        streaming_ = true;
        if (const int rc = libusb_submit_transfer(inputTransfer_); rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_submit_transfer failed %p (%s)\n\n", "HIDDevice",
                           static_cast<void*>(deviceHandle_.get()), libusb_error_name(rc));
            endTransfer();
        }
    }

    void stopInputReports()
    {
        {
            std::lock_guard lock(transferMutex_);
            streaming_ = false;
            if (inputTransfer_) {
                const int rc = libusb_cancel_transfer(inputTransfer_);
                if (rc < 0 && rc != LIBUSB_ERROR_NOT_FOUND)
                    KESTREL2_TRACE(Logging::error, "%s: libusb_cancel_transfer failed %p (%s)\n", "HIDDevice",
                                   static_cast<void*>(deviceHandle_.get()), libusb_error_name(rc));
            }
        }
        transferIdle_.wait();
        // Reports handed to the report thread but not yet delivered are dropped.
        std::lock_guard lock(reportMutex_);
        reportTimer_.cancel();
    }

    bool getReport(HIDReport& report, std::uint8_t reportType)
    {
        if (!deviceHandle_)
            return false;
        const int moved = hidRequest(kRequestGetReport, reportType, report);
        if (moved < 0)
            return false;
        // The count includes the id byte; the payload is what follows it.
        report.resize(static_cast<std::uint32_t>(std::max(moved, 1) - 1));
        return true;
    }

    bool sendOutputReport(HIDReport const& report)
    {
        if (!deviceHandle_)
            return false;
        if (outEndpoint_ == 0)
            return hidRequest(kRequestSetReport, kReportTypeOutput, report) >= 0;
        libusb_device_handle* handle = deviceHandle_.get();
        const int length = wireLength(report);
        int transferred = 0;
        if (const int rc = libusb_interrupt_transfer(handle, outEndpoint_, wireData(report), length, &transferred,
                                                     kReportTimeoutMs);
            rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_interrupt_transfer failed %p (%s)\n", "HIDDevice",
                           static_cast<void*>(handle), libusb_error_name(rc));
            return false;
        }
        if (transferred < length) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_interrupt_transfer failed to send all data (%p, %d)\n",
                           "HIDDevice", static_cast<void*>(handle), transferred);
            return false;
        }
        return true;
    }

    bool sendFeatureReport(HIDReport const& report)
    {
        if (!deviceHandle_)
            return false;
        if (const int rc = hidRequest(kRequestSetReport, kReportTypeFeature, report); rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: sendFeatureReport failed (%s)\n\n", "HIDDevice", libusb_error_name(rc));
            return false;
        }
        return true;
    }

private:
    bool claimInterface(libusb_interface_descriptor const& alt)
    {
        libusb_device_handle* handle = deviceHandle_.get();
        interfaceHandle_ = deviceHandle_;
        interfaceNumber_ = alt.bInterfaceNumber;
        if (libusb_kernel_driver_active(handle, interfaceNumber_) == 1) {
            if (const int rc = libusb_detach_kernel_driver(handle, interfaceNumber_); rc == 0)
                kernelDriverDetached_ = true;
            else
                KESTREL2_TRACE(Logging::error, "%s: libusb_detach_kernel_driver failed (%s)\n", "HIDDevice",
                               libusb_error_name(rc));
        }
        if (const int rc = libusb_claim_interface(handle, interfaceNumber_); rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_claim_interface failed %p (%s)\n", "HIDDevice",
                           static_cast<void*>(handle), libusb_error_name(rc));
            // Give the interface back to the driver it was taken from.
            if (kernelDriverDetached_ && libusb_attach_kernel_driver(handle, interfaceNumber_) == 0)
                kernelDriverDetached_ = false;
            interfaceHandle_.reset();
            interfaceNumber_ = -1;
            return false;
        }
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            libusb_endpoint_descriptor const& endpoint = alt.endpoint[e];
            if (!isInterrupt(endpoint))
                continue;
            if (!isIn(endpoint) && outEndpoint_ == 0) {
                outEndpoint_ = endpoint.bEndpointAddress;
            } else if (isIn(endpoint) && inEndpoint_ == 0) {
                inEndpoint_ = endpoint.bEndpointAddress;
                inMaxPacketSize_ = endpoint.wMaxPacketSize;
            }
        }
        return true;
    }

    // One HID class request; the byte count moved, counting the id byte of an
    // unnumbered report, or the negative libusb error.
    int hidRequest(std::uint8_t request, std::uint8_t reportType, HIDReport const& report)
    {
        libusb_device_handle* handle = deviceHandle_.get();
        const std::uint8_t requestType = request == kRequestSetReport ? kClassInterfaceOut : kClassInterfaceIn;
        const int rc = libusb_control_transfer(handle, requestType, request,
                                               static_cast<std::uint16_t>(reportType << 8 | report.id()),
                                               static_cast<std::uint16_t>(interfaceNumber_), wireData(report),
                                               wireLength(report), kReportTimeoutMs);
        if (rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_control_transfer failed %p (%s)\n\n", "HIDDevice",
                           static_cast<void*>(handle), libusb_error_name(rc));
            return rc;
        }
        return report.id() == 0 ? rc + 1 : rc;
    }

    static void LIBUSB_CALL transferCallback(libusb_transfer* transfer)
    {
        auto* self = static_cast<OSImpl*>(transfer->user_data);
        switch (transfer->status) {
        case LIBUSB_TRANSFER_COMPLETED:
            // A completion without even an id byte carries no report.
            if (transfer->actual_length > 0)
                self->queueReport(HIDReport(std::vector<std::uint8_t>(transfer->buffer,
                                                                      transfer->buffer + transfer->actual_length)),
                                  Timestamp::now());
            self->resubmit();
            break;
        case LIBUSB_TRANSFER_CANCELLED:
        case LIBUSB_TRANSFER_NO_DEVICE: {
            std::lock_guard lock(self->transferMutex_);
            self->endTransfer();
            break;
        }
        case LIBUSB_TRANSFER_ERROR:
        case LIBUSB_TRANSFER_STALL:
        case LIBUSB_TRANSFER_OVERFLOW:
            KESTREL2_TRACE(Logging::error, "%s: transfer_callback status %d\n", "HIDDevice", transfer->status);
            self->resubmit();
            break;
        default:  // an idle endpoint times out every 500 ms
            self->resubmit();
            break;
        }
    }

    void queueReport(HIDReport report, Timestamp timestamp)
    {
        std::lock_guard lock(reportMutex_);
        ++pendingDeliveries_;
        reportTimer_.async_wait(
            [this, report = std::move(report), timestamp](boost::system::error_code const& error) {
                if (!error)
                    owner_.deliver(report, timestamp);
                std::lock_guard lock(reportMutex_);
                if (--pendingDeliveries_ == 0)
                    reportsDelivered_.notify_all();
            });
    }

    // Resubmits unless the stream is being stopped; submitting under the
    // transfer mutex keeps a cancellation from slipping in between.
    void resubmit()
    {
        std::lock_guard lock(transferMutex_);
        if (!streaming_) {
            endTransfer();
            return;
        }
        if (const int rc = libusb_submit_transfer(inputTransfer_); rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_submit_transfer failed %p (%s)\n", "HIDDevice",
                           static_cast<void*>(deviceHandle_.get()), libusb_error_name(rc));
            endTransfer();
        }
    }

    // Under the transfer mutex.
    void endTransfer()
    {
        libusb_free_transfer(inputTransfer_);
        inputTransfer_ = nullptr;
        streaming_ = false;
        transferIdle_.set();
    }

    HIDDevice& owner_;
    bool kernelDriverDetached_ = false;
    std::shared_ptr<libusb_device_handle> interfaceHandle_;  // held while the interface is claimed
    int interfaceNumber_ = -1;
    std::uint8_t outEndpoint_ = 0;
    std::uint8_t inEndpoint_ = 0;
    std::uint16_t inMaxPacketSize_ = 0;
    libusb_transfer* inputTransfer_ = nullptr;
    std::vector<std::uint8_t> receiveBuffer_;
    // Never set: it stays at the clock's epoch, so every wait completes at
    // once on the report thread, and cancelling drops the waits not yet run.
    boost::asio::system_timer reportTimer_{HIDReportExecutor::instance().executor()};
    std::mutex reportMutex_;  // also guards the timer, used from three threads
    std::condition_variable reportsDelivered_;
    std::uint32_t pendingDeliveries_ = 0;
    ManualResetEvent transferIdle_{true};  // set while no input transfer is in flight
    std::mutex transferMutex_;
    bool streaming_ = false;
};

HIDDevice::HIDDevice() : USBDevice(std::make_unique<OSImpl>(*this), eUSBDeviceTypeHID) {}

HIDDevice::~HIDDevice()
{
    destroyOSImpl();
}

HIDDevice::OSImpl& HIDDevice::hidOSImpl() const
{
    return static_cast<OSImpl&>(osImpl());
}

void HIDDevice::deliver(HIDReport const& report, Timestamp const& timestamp)
{
    if (inputReportCallback_)
        inputReportCallback_(report, timestamp);
}

void HIDDevice::startInputReports()
{
    std::lock_guard lock(osMutex());
    hidOSImpl().startInputReports();
}

void HIDDevice::stopInputReports()
{
    std::lock_guard lock(osMutex());
    hidOSImpl().stopInputReports();
}

bool HIDDevice::getInputReport(HIDReport& report)
{
    std::lock_guard lock(osMutex());
    return hidOSImpl().getReport(report, kReportTypeInput);
}

bool HIDDevice::getFeatureReport(HIDReport& report)
{
    std::lock_guard lock(osMutex());
    return hidOSImpl().getReport(report, kReportTypeFeature);
}

bool HIDDevice::sendOutputReport(HIDReport const& report)
{
    std::lock_guard lock(osMutex());
    return hidOSImpl().sendOutputReport(report);
}

bool HIDDevice::sendOutputReportUnlocked(HIDReport const& report)
{
    return hidOSImpl().sendOutputReport(report);
}

bool HIDDevice::sendFeatureReport(HIDReport const& report)
{
    std::lock_guard lock(osMutex());
    return hidOSImpl().sendFeatureReport(report);
}

}  // namespace VQ::Kestrel2
