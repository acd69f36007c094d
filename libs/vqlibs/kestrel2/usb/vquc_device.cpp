#include "kestrel2/usb/vquc_device.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "kestrel2/usb/manual_reset_event.hpp"
#include "kestrel2/usb/usb_device_os_impl.hpp"

#include <array>
#include <optional>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kVendorClass = 255;
constexpr unsigned kWriteTimeoutMs = 500;
constexpr unsigned kReadTimeoutMs = 10000;
constexpr std::size_t kReadBufferSize = 512;

// The pipe table entry of pipes 1..8: 1, 2, 4 and 8 have one each.
std::optional<std::size_t> entryOfPipe(unsigned pipe)
{
    switch (pipe) {
    case VQUCDevice::ePipeBulkIn: return 0;
    case VQUCDevice::ePipeBulkOut: return 1;
    case VQUCDevice::ePipeInterruptIn: return 2;
    case VQUCDevice::ePipeInterruptOut: return 3;
    default: return std::nullopt;
    }
}

unsigned transferType(libusb_endpoint_descriptor const& endpoint)
{
    return endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
}
bool isIn(libusb_endpoint_descriptor const& endpoint)
{
    return (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
}

}  // namespace

class VQUCDevice::OSImpl : public USBDevice::OSImpl {
public:
    ~OSImpl() override
    {
        // An owner may destroy the device with the read still running: end it
        // before the buffer and the callback go.
        closePipes();
    }

    void disconnect() override
    {
        closePipes();
        deviceHandle_.reset();
    }

    bool openPipes(int subclass, unsigned flags)
    {
        std::lock_guard lock(mutex());
        if (flags == 0 || (flags & ePipeInterruptIn) || !deviceHandle_)
            return false;
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(libusb_get_device(deviceHandle_.get()), &config) != LIBUSB_SUCCESS)
            return false;
        const ConfigDescriptorPtr owned(config);
        unsigned requested = flags;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            libusb_interface const& interface = config->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                libusb_interface_descriptor const& alt = interface.altsetting[a];
                if (alt.bInterfaceClass != kVendorClass || alt.bInterfaceSubClass != subclass)
                    continue;
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    libusb_endpoint_descriptor const& endpoint = alt.endpoint[e];
                    const auto number = static_cast<std::uint8_t>(i);
                    const std::uint8_t address = endpoint.bEndpointAddress;
                    std::optional<unsigned> pipe;
                    if (transferType(endpoint) == LIBUSB_TRANSFER_TYPE_BULK && isIn(endpoint) &&
                        (requested & ePipeBulkIn))
                        pipe = ePipeBulkIn;
                    else if (transferType(endpoint) == LIBUSB_TRANSFER_TYPE_BULK && !isIn(endpoint) &&
                             (requested & ePipeBulkOut))
                        pipe = ePipeBulkOut;
                    else if (transferType(endpoint) == LIBUSB_TRANSFER_TYPE_INTERRUPT && !isIn(endpoint) &&
                             (requested & ePipeInterruptOut))
                        pipe = ePipeInterruptOut;
                    if (pipe) {
                        if (!openPipe(*pipe, number, address))
                            return false;
                        if (*pipe == ePipeBulkIn)
                            startRead();
                        requested &= ~*pipe;
                    }
                    if (requested == 0)
                        return true;
                }
            }
        }
        return false;
    }

    void closePipes()
    {
        bool readRunning = false;
        {
            std::lock_guard lock(readMutex_);
            reading_ = false;
            if (readTransfer_) {
                readRunning = true;
                libusb_cancel_transfer(readTransfer_);
            }
        }
        if (readRunning)
            readIdle_.wait();

        std::lock_guard lock(mutex());
        for (std::size_t i = 0; i < pipes_.size(); ++i) {
            if (!pipes_[i].open)
                continue;
            bool releasedBefore = false;
            for (std::size_t j = 0; j < i; ++j)
                releasedBefore |= pipes_[j].open && pipes_[j].interface == pipes_[i].interface;
            if (!releasedBefore && deviceHandle_)
                libusb_release_interface(deviceHandle_.get(), pipes_[i].interface);
        }
        for (auto& entry : pipes_)
            entry.open = false;
    }

    bool writePipe(unsigned pipe, std::uint8_t const* data, int length)
    {
        std::lock_guard lock(mutex());
        const auto entry = entryOfPipe(pipe);
        if (!entry || !pipes_[*entry].open || !deviceHandle_)
            return false;
        auto* bytes = const_cast<std::uint8_t*>(data);  // libusb takes a non-const buffer for both directions
        int transferred = 0;
        int rc = 0;
        if (pipe == ePipeBulkOut)
            rc = libusb_bulk_transfer(deviceHandle_.get(), pipes_[*entry].address, bytes, length, &transferred,
                                      kWriteTimeoutMs);
        else if (pipe == ePipeInterruptOut)
            rc = libusb_interrupt_transfer(deviceHandle_.get(), pipes_[*entry].address, bytes, length,
                                           &transferred, kWriteTimeoutMs);
        else
            return false;
        return rc == LIBUSB_SUCCESS && transferred == length;
    }

    void setReadCallback(ReadCallback callback)
    {
        std::lock_guard lock(callbackMutex_);
        readCallback_.swap(callback);
    }

private:
    struct PipeEntry {
        std::uint8_t interface = 0;
        std::uint8_t address = 0;
        bool open = false;
    };

    bool openPipe(unsigned pipe, std::uint8_t interface, std::uint8_t address)
    {
        PipeEntry& entry = pipes_[*entryOfPipe(pipe)];
        if (entry.open)
            return entry.interface == interface && entry.address == address;
        bool claimed = false;
        for (auto const& other : pipes_)
            claimed |= other.open && other.interface == interface;
        if (!claimed && libusb_claim_interface(deviceHandle_.get(), interface) < 0)
            return false;
        entry = {interface, address, true};
        return true;
    }

    // Under the OS-layer mutex.
    void startRead()
    {
        std::lock_guard lock(readMutex_);
        if (readTransfer_)
            return;
        readTransfer_ = libusb_alloc_transfer(0);
        if (!readTransfer_)
            return;
        readIdle_.reset();
        reading_ = true;
        libusb_fill_bulk_transfer(readTransfer_, deviceHandle_.get(), pipes_[*entryOfPipe(ePipeBulkIn)].address,
                                  readBuffer_.data(), static_cast<int>(readBuffer_.size()), &OSImpl::readCompleted,
                                  this, kReadTimeoutMs);
        submitRead();
    }

    // Under the read mutex.
    void submitRead()
    {
        if (!reading_) {
            endRead();
            return;
        }
        if (const int rc = libusb_submit_transfer(readTransfer_); rc < 0) {
            KESTREL2_TRACE(Logging::error, "%s: libusb_submit_transfer failed %p (%s)\n", "VQUCDevice",
                           static_cast<void*>(readTransfer_), libusb_error_name(rc));
            endRead();
        }
    }

    // Under the read mutex.
    void endRead()
    {
        libusb_free_transfer(readTransfer_);
        readTransfer_ = nullptr;
        reading_ = false;
        readIdle_.set();
    }

    static void LIBUSB_CALL readCompleted(libusb_transfer* transfer)
    {
        auto* self = static_cast<OSImpl*>(transfer->user_data);
        switch (transfer->status) {
        case LIBUSB_TRANSFER_COMPLETED:
            KESTREL2_TRACE_CATEGORY(Logging::info, "VQUCDevice",
                                    "%s: libusb_fill_bulk_transfer LIBUSB_TRANSFER_COMPLETED %p\n\n", "VQUCDevice",
                                    static_cast<void*>(transfer));
            self->handOver(transfer->buffer, transfer->actual_length);
            break;
        case LIBUSB_TRANSFER_TIMED_OUT:
            break;
        case LIBUSB_TRANSFER_CANCELLED:
        case LIBUSB_TRANSFER_NO_DEVICE: {
            KESTREL2_TRACE_CATEGORY(Logging::info, "VQUCDevice",
                                    transfer->status == LIBUSB_TRANSFER_CANCELLED
                                        ? "%s: libusb_fill_bulk_transfer LIBUSB_TRANSFER_CANCELLED %p\n\n"
                                        : "%s: libusb_fill_bulk_transfer LIBUSB_TRANSFER_NO_DEVICE %p\n\n",
                                    "VQUCDevice", static_cast<void*>(transfer));
            std::lock_guard lock(self->readMutex_);
            self->endRead();
            return;
        }
        default:  // error, stall, overflow
            KESTREL2_TRACE(Logging::error, "%s: libusb_fill_bulk_transfer failed %p (%d)\n\n", "VQUCDevice",
                           static_cast<void*>(transfer), transfer->status);
            break;
        }
        std::lock_guard lock(self->readMutex_);
        self->submitRead();
    }

    void handOver(std::uint8_t const* data, int length)
    {
        ReadCallback callback;
        {
            std::lock_guard lock(callbackMutex_);
            callback = readCallback_;
        }
        if (callback)
            callback(data, length);
    }

    std::array<PipeEntry, 4> pipes_{};  // pipes 1, 2, 4, 8
    std::mutex callbackMutex_;
    ReadCallback readCallback_;
    std::array<std::uint8_t, kReadBufferSize> readBuffer_{};
    std::mutex readMutex_;  // the read transfer and whether it may go on
    libusb_transfer* readTransfer_ = nullptr;
    bool reading_ = false;
    ManualResetEvent readIdle_{false};  // consulted only while a read transfer exists
};

VQUCDevice::VQUCDevice() : USBDevice(std::make_unique<OSImpl>(), eUSBDeviceTypeVendor) {}

VQUCDevice::~VQUCDevice()
{
    destroyOSImpl();
}

VQUCDevice::OSImpl& VQUCDevice::vqucOSImpl() const
{
    return static_cast<OSImpl&>(osImpl());
}

bool VQUCDevice::openPipes(int subclass, unsigned flags)
{
    return vqucOSImpl().openPipes(subclass, flags);
}

void VQUCDevice::closePipes()
{
    vqucOSImpl().closePipes();
}

int VQUCDevice::readPipe(unsigned /*pipe*/, std::uint8_t* /*data*/, int /*length*/)
{
    return 0;
}

bool VQUCDevice::writePipe(unsigned pipe, std::uint8_t const* data, int length)
{
    return vqucOSImpl().writePipe(pipe, data, length);
}

bool VQUCDevice::setReadCallback(ReadCallback callback)
{
    vqucOSImpl().setReadCallback(std::move(callback));
    return true;
}

void VQUCDevice::resetReadCallback()
{
    vqucOSImpl().setReadCallback(nullptr);
}

}  // namespace VQ::Kestrel2
