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

// One pipe: a libusb transfer with at most one operation in flight. An
// operation is one transfer, for a write of whole packets followed by its
// zero-length packet while the endpoint stays taken. Its handlers are
// installed once the endpoint took the operation, and run on the event
// thread after the endpoint is free again, so that they may start the next.
class USBBulkDevice::OSImpl::OpenEndpoint : public OpenEndpointBase {
public:
    enum class Operation { Sync, WriteAsync, ReadAsync };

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

    // Starts an operation; `install` stores its handlers and runs only when
    // the endpoint takes the operation. An error means nothing was started
    // and no handler changed.
    template <class Install>
    std::error_code submit(Operation operation, std::uint8_t* data, int length, unsigned timeoutMs,
                           bool zeroLengthPacket, Install&& install)
    {
        std::lock_guard lock(os_.mutex());
        {
            std::lock_guard state(stateMutex_);
            if (!transfer_ || !os_.handle() || closing_)
                return makeError(LIBUSB_ERROR_NO_DEVICE);
            if (inFlight_)
                return makeError(LIBUSB_ERROR_BUSY);
            inFlight_ = true;
            updateIdle();
        }
        install();
        operation_ = operation;
        zeroLengthPacket_ = zeroLengthPacket;
        sendingZeroLengthPacket_ = false;
        libusb_fill_bulk_transfer(transfer_, os_.handle(), address_, data, length, &OpenEndpoint::completed, this,
                                  timeoutMs);
        if (const int rc = libusb_submit_transfer(transfer_); rc < 0) {
            takeHandlers();
            std::lock_guard state(stateMutex_);
            inFlight_ = false;
            updateIdle();
            return makeError(rc);
        }
        return {};
    }

    // Runs one operation and waits for its end: the error and the bytes of
    // its data transfer.
    std::pair<std::error_code, int> transfer(std::uint8_t* data, int length, unsigned timeoutMs,
                                             bool zeroLengthPacket = false)
    {
        auto result = std::make_shared<std::promise<std::pair<std::error_code, int>>>();
        auto outcome = result->get_future();
        if (const auto error = submit(Operation::Sync, data, length, timeoutMs, zeroLengthPacket, [&] {
                transferCompleted = [result](std::error_code e, int n) { result->set_value({e, n}); };
            }))
            return {error, 0};
        return outcome.get();
    }

    // Takes no more operations, cancels the one in flight and waits until it
    // has ended and its handlers have run.
    void cancelTransfer()
    {
        {
            std::lock_guard state(stateMutex_);
            closing_ = true;
        }
        {
            std::lock_guard lock(os_.mutex());
            if (const int rc = transfer_ ? libusb_cancel_transfer(transfer_) : LIBUSB_ERROR_NOT_FOUND; rc != 0)
                KESTREL2_TRACE_CATEGORY(Logging::info, "USBBulkDevice", "%s: OpenEndpoint::cancelTransfer: %s\n",
                                        "USBBulkDevice", libusb_error_name(rc));
        }
        transferIdle_.wait();
    }

private:
    struct Handlers {
        std::function<void(std::error_code, int)> transferCompleted;
        WriteCompletedHandler writeCompleted;
        ReadCompletedHandler readCompleted;
        std::function<void(std::error_code)> errorHandler;
    };

    Handlers takeHandlers()
    {
        return {std::exchange(transferCompleted, nullptr), std::exchange(writeCompleted, nullptr),
                std::exchange(readCompleted, nullptr), std::exchange(errorHandler, nullptr)};
    }

    // Called with the state mutex held.
    void updateIdle()
    {
        if (!inFlight_ && completing_ == 0)
            transferIdle_.set();
        else
            transferIdle_.reset();
    }

    // Submits the zero-length packet that ends a write of whole packets;
    // false with the error when it could not be started.
    bool continueWithZeroLengthPacket(std::error_code& error)
    {
        std::lock_guard state(stateMutex_);
        if (closing_) {
            error = makeError(LIBUSB_ERROR_INTERRUPTED);
            return false;
        }
        sendingZeroLengthPacket_ = true;
        transfer_->length = 0;
        if (const int rc = libusb_submit_transfer(transfer_); rc < 0) {
            error = makeError(rc);
            return false;
        }
        return true;
    }

    static void LIBUSB_CALL completed(libusb_transfer* transfer)
    {
        static_cast<OpenEndpoint*>(transfer->user_data)->finish(*transfer);
    }

    void finish(libusb_transfer const& transfer)
    {
        std::error_code error = errorOfStatus(transfer.status);
        bool zeroLengthPacketFailed = false;
        if (sendingZeroLengthPacket_) {
            zeroLengthPacketFailed = bool(error);
        } else {
            transferred_ = transfer.actual_length;
            if (!error && zeroLengthPacket_ && transferred_ == transfer.length) {
                if (continueWithZeroLengthPacket(error))
                    return;
                zeroLengthPacketFailed = true;
            }
        }
        if (zeroLengthPacketFailed)
            KESTREL2_TRACE(Logging::error,
                           operation_ == Operation::Sync
                               ? "%s: writeToBulkPipeSync failed while sending 0-length packet\n"
                               : "%s: writeToBulkPipeAsync failed while sending 0-length packet\n",
                           "USBBulkDevice");
        const Operation operation = operation_;
        Handlers handlers = takeHandlers();
        {
            std::lock_guard state(stateMutex_);
            inFlight_ = false;
            ++completing_;
            updateIdle();
        }
        switch (operation) {
        case Operation::Sync: handlers.transferCompleted(error, transferred_); break;
        case Operation::WriteAsync:
            runCaught("%s: writeToBulkPipeAsync exception caught in write-completed callback: %s\n",
                      handlers.writeCompleted, error, static_cast<std::size_t>(transferred_));
            break;
        case Operation::ReadAsync:
            if (error)
                runCaught("%s: readFromBulkPipeAsync exception caught in error handler: %s\n", handlers.errorHandler,
                          error);
            else
                runCaught("%s: readFromBulkPipeAsync exception caught in read-completed callback: %s\n",
                          handlers.readCompleted, error,
                          const_data_ref(transfer.buffer, static_cast<std::size_t>(transferred_)));
            break;
        }
        std::lock_guard state(stateMutex_);
        --completing_;
        updateIdle();
    }

    // Set while no operation is in flight and no handler of one runs.
    ManualResetEvent transferIdle_{true};
    OSImpl& os_;
    libusb_transfer* transfer_;
    EndpointAddress address_;
    std::uint16_t maxPacketSize_;

    std::mutex stateMutex_;  // a leaf; guards the three fields below
    bool inFlight_ = false;
    bool closing_ = false;
    unsigned completing_ = 0;

    // Of the operation in flight.
    Operation operation_ = Operation::Sync;
    bool zeroLengthPacket_ = false;
    bool sendingZeroLengthPacket_ = false;
    int transferred_ = 0;
};

using OpenEndpoint = USBBulkDevice::OSImpl::OpenEndpoint;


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
                            std::make_shared<OpenEndpoint>(bulkOSImpl(), endpoint, descriptor->wMaxPacketSize));
    return true;
}

std::shared_ptr<OpenEndpointBase> USBBulkDevice::findEndpoint(EndpointAddress endpoint)
{
    {
        std::lock_guard lock(endpointListMutex_);
        for (auto const& entry : endpoints_)
            if (entry.first == endpoint)
                return entry.second;
    }
    KESTREL2_TRACE(Logging::error, "%s: endpoint %x not opened\n", "USBBulkDevice", endpoint);
    return nullptr;
}

std::error_code USBBulkDevice::writeToBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, const_data_ref data)
{
    const auto open = std::static_pointer_cast<OpenEndpoint>(findEndpoint(endpoint));
    if (!open)
        return makeError(LIBUSB_ERROR_NOT_FOUND);
    auto* bytes = const_cast<std::uint8_t*>(data.data());  // libusb takes a non-const buffer for both directions
    const auto [error, sent] = open->transfer(bytes, static_cast<int>(data.size()), timeoutMs,
                                              needsZeroLengthPacket(data.size(), open->maxPacketSize()));
    if (error)
        return error;
    if (static_cast<std::size_t>(sent) != data.size())
        return makeError(LIBUSB_ERROR_IO);
    return {};
}

std::error_code USBBulkDevice::readFromBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                                                std::size_t* received)
{
    const auto open = std::static_pointer_cast<OpenEndpoint>(findEndpoint(endpoint));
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
    const auto open = std::static_pointer_cast<OpenEndpoint>(findEndpoint(endpoint));
    if (!open)
        return false;
    auto* bytes = const_cast<std::uint8_t*>(data.data());  // libusb takes a non-const buffer for both directions
    return !open->submit(OpenEndpoint::Operation::WriteAsync, bytes, static_cast<int>(data.size()), timeoutMs,
                         needsZeroLengthPacket(data.size(), open->maxPacketSize()),
                         [&] { open->writeCompleted = std::move(handler); });
}

bool USBBulkDevice::readFromBulkPipeAsync(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                                          ReadCompletedHandler handler)
{
    const auto open = std::static_pointer_cast<OpenEndpoint>(findEndpoint(endpoint));
    if (!open)
        return false;
    return !open->submit(OpenEndpoint::Operation::ReadAsync, buffer.data(), static_cast<int>(buffer.size()),
                         timeoutMs, false, [&] {
                             open->errorHandler = [handler](std::error_code error) {
                                 if (handler)
                                     handler(error, {});
                             };
                             open->readCompleted = std::move(handler);
                         });
}

}  // namespace VQ::Kestrel2
