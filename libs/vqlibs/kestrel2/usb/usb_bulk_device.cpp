#include "kestrel2/usb/usb_bulk_device.hpp"

#include "kestrel2/logging.hpp"
#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "kestrel2/usb/manual_reset_event.hpp"
#include "kestrel2/usb/usb_device_os_impl.hpp"

#include <future>
#include <optional>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kVendorClass = 255;

class LibUSBErrorCategory : public std::error_category {
public:
    char const* name() const noexcept override { return "libusb"; }
    std::string message(int value) const override { return libusb_error_name(value); }
};

std::error_code makeError(int libusbError)
{
    return {libusbError, USBBulkDevice::libusbErrorCategory()};
}

std::error_code errorOfStatus(libusb_transfer_status status)
{
    switch (status) {
    case LIBUSB_TRANSFER_COMPLETED: return {};
    case LIBUSB_TRANSFER_TIMED_OUT: return makeError(LIBUSB_ERROR_TIMEOUT);
    case LIBUSB_TRANSFER_STALL: return makeError(LIBUSB_ERROR_PIPE);
    case LIBUSB_TRANSFER_NO_DEVICE: return makeError(LIBUSB_ERROR_NO_DEVICE);
    case LIBUSB_TRANSFER_OVERFLOW: return makeError(LIBUSB_ERROR_OVERFLOW);
    case LIBUSB_TRANSFER_CANCELLED: return makeError(LIBUSB_ERROR_INTERRUPTED);
    default: return makeError(LIBUSB_ERROR_IO);
    }
}

bool isVendorInterface(libusb_interface_descriptor const& alt, std::uint8_t subclass)
{
    return alt.bInterfaceClass == kVendorClass && alt.bInterfaceSubClass == subclass;
}

}  // namespace

class USBBulkDevice::OSImpl : public USBDevice::OSImpl {
public:
    class OpenEndpoint;

    explicit OSImpl(std::uint8_t subclass) : subclass_(subclass) {}

    bool connect(USBDeviceOSHandle handle) override
    {
        if (!USBDevice::OSImpl::connect(std::move(handle)))
            return false;
        std::lock_guard lock(mutex());
        if (const auto number = findInterface(); number && libusb_claim_interface(this->handle(), *number) == 0) {
            claimedInterface_ = *number;
            return true;
        }
        claimedInterface_ = -1;
        deviceHandle_.reset();
        return false;
    }

    void disconnect() override
    {
        std::lock_guard lock(mutex());
        if (claimedInterface_ >= 0 && deviceHandle_)
            libusb_release_interface(deviceHandle_.get(), claimedInterface_);
        claimedInterface_ = -1;
        deviceHandle_.reset();
    }

    // The endpoint of the claimed interface with this address.
    std::optional<libusb_endpoint_descriptor> findEndpoint(EndpointAddress address)
    {
        std::lock_guard lock(mutex());
        std::optional<libusb_endpoint_descriptor> found;
        forClaimedInterface([&](libusb_interface_descriptor const& alt) {
            for (int e = 0; e < alt.bNumEndpoints && !found; ++e)
                if (alt.endpoint[e].bEndpointAddress == address)
                    found = alt.endpoint[e];
        });
        return found;
    }

private:
    template <class Fn>
    void forClaimedInterface(Fn&& fn)
    {
        if (claimedInterface_ < 0 || !deviceHandle_)
            return;
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(libusb_get_device(deviceHandle_.get()), &config) != 0)
            return;
        const ConfigDescriptorPtr owned(config);
        libusb_interface const& interface = config->interface[claimedInterface_];
        for (int a = 0; a < interface.num_altsetting; ++a)
            if (isVendorInterface(interface.altsetting[a], subclass_)) {
                fn(interface.altsetting[a]);
                return;
            }
    }

    std::optional<int> findInterface()
    {
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(libusb_get_device(handle()), &config) != 0)
            return std::nullopt;
        const ConfigDescriptorPtr owned(config);
        for (int i = 0; i < config->bNumInterfaces; ++i)
            for (int a = 0; a < config->interface[i].num_altsetting; ++a)
                if (isVendorInterface(config->interface[i].altsetting[a], subclass_))
                    return i;
        return std::nullopt;
    }

    std::uint8_t subclass_;
    int claimedInterface_ = -1;
};

// One pipe: a libusb transfer with at most one operation in flight.
class USBBulkDevice::OSImpl::OpenEndpoint : public OpenEndpointBase {
public:
    OpenEndpoint(OSImpl& os, EndpointAddress address, std::uint16_t maxPacketSize)
        : os_(os), transfer_(libusb_alloc_transfer(0)), address_(address), maxPacketSize_(maxPacketSize)
    {
    }

    ~OpenEndpoint() override
    {
        std::lock_guard lock(os_.mutex());
        libusb_free_transfer(transfer_);
    }

    std::uint16_t maxPacketSize() const { return maxPacketSize_; }

    // Starts one transfer; `done` runs on the event thread when it ends, after
    // the endpoint is free again. An error means nothing was started.
    std::error_code submit(std::uint8_t* data, int length, unsigned timeoutMs,
                           std::function<void(std::error_code, int)> done)
    {
        std::lock_guard lock(os_.mutex());
        if (!transfer_ || !os_.handle())
            return makeError(LIBUSB_ERROR_NO_DEVICE);
        if (!transferIdle_.isSet())
            return makeError(LIBUSB_ERROR_BUSY);
        transferCompleted = std::move(done);
        libusb_fill_bulk_transfer(transfer_, os_.handle(), address_, data, length, &OpenEndpoint::completed, this,
                                  timeoutMs);
        transferIdle_.reset();
        if (const int rc = libusb_submit_transfer(transfer_); rc < 0) {
            transferCompleted = nullptr;
            transferIdle_.set();
            return makeError(rc);
        }
        return {};
    }

    // Runs one transfer and waits for its end.
    std::pair<std::error_code, int> transfer(std::uint8_t* data, int length, unsigned timeoutMs)
    {
        auto result = std::make_shared<std::promise<std::pair<std::error_code, int>>>();
        auto outcome = result->get_future();
        if (const auto error = submit(data, length, timeoutMs, [result](std::error_code e, int n) {
                result->set_value({e, n});
            }))
            return {error, 0};
        return outcome.get();
    }

    void cancelTransfer()
    {
        {
            std::lock_guard lock(os_.mutex());
            if (const int rc = transfer_ ? libusb_cancel_transfer(transfer_) : LIBUSB_ERROR_NOT_FOUND; rc != 0)
                KESTREL2_TRACE_CATEGORY(Logging::info, "USBBulkDevice", "%s: OpenEndpoint::cancelTransfer: %s\n",
                                        "USBBulkDevice", libusb_error_name(rc));
        }
        transferIdle_.wait();
    }

private:
    static void LIBUSB_CALL completed(libusb_transfer* transfer)
    {
        auto* self = static_cast<OpenEndpoint*>(transfer->user_data);
        auto done = std::move(self->transferCompleted);
        self->transferCompleted = nullptr;
        const std::error_code error = errorOfStatus(transfer->status);
        const int length = transfer->actual_length;
        self->transferIdle_.set();
        if (done)
            done(error, length);
    }

    ManualResetEvent transferIdle_{true};  // set while no transfer is in flight
    OSImpl& os_;
    libusb_transfer* transfer_;
    EndpointAddress address_;
    std::uint16_t maxPacketSize_;
};

using OpenEndpoint = USBBulkDevice::OSImpl::OpenEndpoint;

namespace {

bool needsZeroLengthPacket(std::size_t length, std::uint16_t maxPacketSize)
{
    return length > 0 && maxPacketSize > 0 && length % maxPacketSize == 0;
}

template <class Handler, class... Args>
void runCaught(char const* format, Handler const& handler, Args&&... args)
{
    try {
        if (handler)
            handler(std::forward<Args>(args)...);
    } catch (std::exception const& e) {
        KESTREL2_TRACE(Logging::error, format, "USBBulkDevice", e.what());
    }
}

}  // namespace

USBBulkDevice::USBBulkDevice(std::uint8_t interfaceSubclass)
    : USBDevice(std::make_unique<OSImpl>(interfaceSubclass), eUSBDeviceTypeUSB)
{
}

USBBulkDevice::~USBBulkDevice()
{
    disconnect();
    destroyOSImpl();
}

std::error_category const& USBBulkDevice::libusbErrorCategory()
{
    static const LibUSBErrorCategory category;
    return category;
}

USBBulkDevice::OSImpl& USBBulkDevice::bulkOSImpl() const
{
    return static_cast<OSImpl&>(osImpl());
}

void USBBulkDevice::disconnect()
{
    decltype(endpoints_) endpoints;
    {
        std::lock_guard lock(endpointListMutex_);
        endpoints.swap(endpoints_);
    }
    for (auto& [address, endpoint] : endpoints)
        static_cast<OpenEndpoint&>(*endpoint).cancelTransfer();
    USBDevice::disconnect();
    endpoints.clear();
}

bool USBBulkDevice::openBulkPipe(EndpointAddress endpoint)
{
    const auto descriptor = bulkOSImpl().findEndpoint(endpoint);
    if (!descriptor) {
        KESTREL2_TRACE(Logging::error, "%s: openBulkPipe - endpoint not found %d\n", "USBBulkDevice", endpoint);
        return false;
    }
    if ((descriptor->bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) {
        KESTREL2_TRACE(Logging::error, "%s: openBulkPipe - not a bulk endpoint %d\n", "USBBulkDevice", endpoint);
        return false;
    }
    std::lock_guard lock(endpointListMutex_);
    for (auto const& entry : endpoints_)
        if (entry.first == endpoint)
            return true;
    endpoints_.emplace_back(endpoint,
                            std::make_unique<OpenEndpoint>(bulkOSImpl(), endpoint, descriptor->wMaxPacketSize));
    return true;
}

OpenEndpointBase* USBBulkDevice::findEndpoint(EndpointAddress endpoint)
{
    {
        std::lock_guard lock(endpointListMutex_);
        for (auto const& entry : endpoints_)
            if (entry.first == endpoint)
                return entry.second.get();
    }
    KESTREL2_TRACE(Logging::error, "%s: endpoint %x not opened\n", "USBBulkDevice", endpoint);
    return nullptr;
}

std::error_code USBBulkDevice::writeToBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, const_data_ref data)
{
    auto* open = static_cast<OpenEndpoint*>(findEndpoint(endpoint));
    if (!open)
        return makeError(LIBUSB_ERROR_NOT_FOUND);
    auto* bytes = const_cast<std::uint8_t*>(data.data());  // libusb takes a non-const buffer for both directions
    const auto [error, sent] = open->transfer(bytes, static_cast<int>(data.size()), timeoutMs);
    if (error)
        return error;
    if (static_cast<std::size_t>(sent) != data.size())
        return makeError(LIBUSB_ERROR_IO);
    if (needsZeroLengthPacket(data.size(), open->maxPacketSize())) {
        if (const auto zlp = open->transfer(nullptr, 0, timeoutMs).first) {
            KESTREL2_TRACE(Logging::error, "%s: writeToBulkPipeSync failed while sending 0-length packet\n",
                           "USBBulkDevice");
            return zlp;
        }
    }
    return {};
}

std::error_code USBBulkDevice::readFromBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                                                std::size_t* received)
{
    auto* open = static_cast<OpenEndpoint*>(findEndpoint(endpoint));
    if (!open)
        return makeError(LIBUSB_ERROR_NOT_FOUND);
    const auto [error, count] = open->transfer(buffer.data(), static_cast<int>(buffer.size()), timeoutMs);
    if (received)
        *received = static_cast<std::size_t>(count);
    return error;
}

std::error_code USBBulkDevice::readFromBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, unsigned length,
                                                std::function<void(const_data_ref)> const& consume)
{
    std::vector<std::uint8_t> buffer(length);
    std::size_t received = 0;
    const auto error = readFromBulkPipe(endpoint, timeoutMs, buffer, &received);
    if (!error && consume)
        consume(const_data_ref(buffer.data(), received));
    return error;
}

bool USBBulkDevice::writeToBulkPipeAsync(EndpointAddress endpoint, unsigned timeoutMs, const_data_ref data,
                                         WriteCompletedHandler handler)
{
    auto* open = static_cast<OpenEndpoint*>(findEndpoint(endpoint));
    if (!open)
        return false;
    open->writeCompleted = std::move(handler);
    auto* bytes = const_cast<std::uint8_t*>(data.data());  // libusb takes a non-const buffer for both directions
    const std::size_t length = data.size();
    const auto finish = [open](std::error_code error, std::size_t sent) {
        runCaught("%s: writeToBulkPipeAsync exception caught in write-completed callback: %s\n", open->writeCompleted,
                  error, sent);
    };
    return !open->submit(bytes, static_cast<int>(length), timeoutMs,
                         [open, length, timeoutMs, finish](std::error_code error, int sent) {
                             if (error || !needsZeroLengthPacket(length, open->maxPacketSize())) {
                                 finish(error, static_cast<std::size_t>(sent));
                                 return;
                             }
                             const auto zlp = open->submit(nullptr, 0, timeoutMs,
                                                           [finish, sent](std::error_code zlpError, int) {
                                                               finish(zlpError, static_cast<std::size_t>(sent));
                                                           });
                             if (zlp) {
                                 KESTREL2_TRACE(Logging::error,
                                                "%s: writeToBulkPipeAsync failed while sending 0-length packet\n",
                                                "USBBulkDevice");
                                 finish(zlp, static_cast<std::size_t>(sent));
                             }
                         });
}

bool USBBulkDevice::readFromBulkPipeAsync(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                                          ReadCompletedHandler handler)
{
    auto* open = static_cast<OpenEndpoint*>(findEndpoint(endpoint));
    if (!open)
        return false;
    open->readCompleted = handler;
    open->errorHandler = [handler](std::error_code error) {
        if (handler)
            handler(error, {});
    };
    std::uint8_t* data = buffer.data();
    return !open->submit(data, static_cast<int>(buffer.size()), timeoutMs, [open, data](std::error_code error, int n) {
        if (error)
            runCaught("%s: readFromBulkPipeAsync exception caught in error handler: %s\n", open->errorHandler, error);
        else
            runCaught("%s: readFromBulkPipeAsync exception caught in read-completed callback: %s\n",
                      open->readCompleted, error, const_data_ref(data, static_cast<std::size_t>(n)));
    });
}

}  // namespace VQ::Kestrel2
