#pragma once

#ifdef VQ_KESTREL2_IOKIT_LAYER

#include <cstdint>

namespace VQ::Kestrel2 {

// The updater's macOS build: an IOKit service object (io_service_t) as the
// factory reports it; 0 is none. The handle holds no reference: a device
// class that connects to it retains the service itself.
class USBDeviceOSHandle {
public:
    USBDeviceOSHandle() = default;
    explicit USBDeviceOSHandle(std::uint32_t service) : service_(service) {}

    std::uint32_t service() const { return service_; }
    explicit operator bool() const { return service_ != 0; }
    bool operator==(USBDeviceOSHandle const& other) const = default;

private:
    std::uint32_t service_ = 0;
};

}  // namespace VQ::Kestrel2

#else

#include <memory>

struct libusb_device_handle;

namespace VQ::Kestrel2 {

// An opened device as the factory reports it, ready for a device class to
// connect to. Copies share the libusb handle; when the last copy goes the
// handle is closed on the libusb event thread.
class USBDeviceOSHandle {
public:
    USBDeviceOSHandle() = default;
    explicit USBDeviceOSHandle(std::shared_ptr<libusb_device_handle> handle) : handle_(std::move(handle)) {}

    libusb_device_handle* get() const { return handle_.get(); }
    std::shared_ptr<libusb_device_handle> const& shared() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    bool operator==(USBDeviceOSHandle const& other) const { return handle_ == other.handle_; }

private:
    std::shared_ptr<libusb_device_handle> handle_;
};

// Takes ownership of a handle from libusb_open: the last reference closes it
// on the libusb event thread, never inline.
std::shared_ptr<libusb_device_handle> adoptDeviceHandle(libusb_device_handle* handle);

}  // namespace VQ::Kestrel2

// Every owner of a libusb handle closes it the same way: posted to the event
// thread.
template <>
struct std::default_delete<libusb_device_handle> {
    void operator()(libusb_device_handle* handle) const;
};

#endif
