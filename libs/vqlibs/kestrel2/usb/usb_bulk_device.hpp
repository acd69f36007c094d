#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

namespace VQ::Kestrel2 {

// Completion handlers of an open endpoint, destroyed in reverse order.
class OpenEndpointBase {
public:
    virtual ~OpenEndpointBase() = default;

    std::function<void(std::error_code, int)> transferCompleted;  // one libusb transfer ended
    std::function<void(std::error_code, std::size_t)> writeCompleted;
    std::function<void(std::error_code, std::span<std::uint8_t const>)> readCompleted;
    std::function<void(std::error_code)> errorHandler;  // a read that failed
};

// The device class for a vendor-specific interface used as a set of bulk
// pipes, each an open endpoint that owns one libusb transfer: one operation
// in flight per endpoint. Errors are std::error_codes of libusbErrorCategory()
// whose values are libusb error codes.
class USBBulkDevice : public USBDevice {
public:
    using EndpointAddress = std::uint8_t;
    using const_data_ref = std::span<std::uint8_t const>;
    using data_ref = std::span<std::uint8_t>;
    using WriteCompletedHandler = std::function<void(std::error_code, std::size_t)>;
    using ReadCompletedHandler = std::function<void(std::error_code, const_data_ref)>;

    // Claims the first vendor interface (class 255) of `interfaceSubclass`.
    explicit USBBulkDevice(std::uint8_t interfaceSubclass);
    ~USBBulkDevice() override;

    // Cancels every open endpoint, waits for its transfer, releases the
    // interface and deletes the endpoints.
    void disconnect() override;

    bool openBulkPipe(EndpointAddress endpoint);
    // A write whose length is a multiple of the packet size is followed by a
    // zero-length packet.
    std::error_code writeToBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, const_data_ref data);
    std::error_code readFromBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                                     std::size_t* received = nullptr);
    // Reads up to `length` bytes and hands what arrived to `consume`.
    std::error_code readFromBulkPipe(EndpointAddress endpoint, unsigned timeoutMs, unsigned length,
                                     std::function<void(const_data_ref)> const& consume);
    // The handlers run on the libusb event thread, after the endpoint is free
    // for the next operation; the buffers must stay valid until they have
    // run. False when the endpoint is not open, busy (an operation in flight
    // keeps its handler) or disconnecting.
    bool writeToBulkPipeAsync(EndpointAddress endpoint, unsigned timeoutMs, const_data_ref data,
                              WriteCompletedHandler handler);
    bool readFromBulkPipeAsync(EndpointAddress endpoint, unsigned timeoutMs, data_ref buffer,
                               ReadCompletedHandler handler);

    static std::error_category const& libusbErrorCategory();

    class OSImpl;

private:
    OSImpl& bulkOSImpl() const;
    // The open endpoint, or null after tracing that it is not open. The
    // caller's reference keeps it alive while a disconnect drops it.
    std::shared_ptr<OpenEndpointBase> findEndpoint(EndpointAddress endpoint);

    std::mutex endpointListMutex_;
    std::vector<std::pair<EndpointAddress, std::shared_ptr<OpenEndpointBase>>> endpoints_;
};

}  // namespace VQ::Kestrel2
