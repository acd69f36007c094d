#include "kestrel2/usb/usb_device.hpp"

#include "kestrel2/usb/libusb_device_monitor.hpp"
#include "kestrel2/usb/usb_device_os_impl.hpp"

namespace VQ::Kestrel2 {

namespace {

constexpr unsigned kDefaultControlTimeoutMs = 500;

// Appends the first `length` bytes of a standard descriptor's fields (zeros
// beyond them), then the class-specific descriptors libusb kept after it.
void appendDescriptor(std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t> fields, std::uint8_t length,
                      unsigned char const* extra, int extraLength)
{
    fields.resize(length, 0);
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    if (extra && extraLength > 0)
        bytes.insert(bytes.end(), extra, extra + extraLength);
}

std::uint8_t low(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t high(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// The configuration descriptor in the order the device sent it: libusb keeps
// the descriptors that follow a standard descriptor in its extra bytes.
std::vector<std::uint8_t> serialise(libusb_config_descriptor const& config)
{
    std::vector<std::uint8_t> bytes;
    appendDescriptor(bytes,
                     {config.bLength, config.bDescriptorType, low(config.wTotalLength), high(config.wTotalLength),
                      config.bNumInterfaces, config.bConfigurationValue, config.iConfiguration, config.bmAttributes,
                      config.MaxPower},
                     config.bLength, config.extra, config.extra_length);
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        libusb_interface const& interface = config.interface[i];
        for (int a = 0; a < interface.num_altsetting; ++a) {
            libusb_interface_descriptor const& alt = interface.altsetting[a];
            appendDescriptor(bytes,
                             {alt.bLength, alt.bDescriptorType, alt.bInterfaceNumber, alt.bAlternateSetting,
                              alt.bNumEndpoints, alt.bInterfaceClass, alt.bInterfaceSubClass, alt.bInterfaceProtocol,
                              alt.iInterface},
                             alt.bLength, alt.extra, alt.extra_length);
            for (int e = 0; e < alt.bNumEndpoints; ++e) {
                libusb_endpoint_descriptor const& ep = alt.endpoint[e];
                appendDescriptor(bytes,
                                 {ep.bLength, ep.bDescriptorType, ep.bEndpointAddress, ep.bmAttributes,
                                  low(ep.wMaxPacketSize), high(ep.wMaxPacketSize), ep.bInterval, ep.bRefresh,
                                  ep.bSynchAddress},
                                 ep.bLength, ep.extra, ep.extra_length);
            }
        }
    }
    return bytes;
}

}  // namespace

// OS layer

USBDevice::OSImpl::~OSImpl() = default;

bool USBDevice::OSImpl::connect(USBDeviceOSHandle handle)
{
    if (!handle)
        return false;
    deviceHandle_ = handle.shared();
    return true;
}

void USBDevice::OSImpl::disconnect()
{
    deviceHandle_.reset();
}

bool USBDevice::OSImpl::getDeviceInfo(USBDeviceInfo& info)
{
    return getDeviceInfoForOSHandle(USBDeviceOSHandle(deviceHandle_), info, true);
}

bool USBDevice::OSImpl::getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info,
                                                  bool withStrings)
{
    if (!handle)
        return false;
    return LibUSBDeviceMonitor::instance().withCacheEntry(libusb_get_device(handle.get()),
                                                          [&](DeviceCacheEntry const& entry) {
                                                              info.vendorId = entry.deviceDescriptor.idVendor;
                                                              info.productId = entry.deviceDescriptor.idProduct;
                                                              info.version = entry.deviceDescriptor.bcdDevice;
                                                              if (withStrings) {
                                                                  info.manufacturer = entry.manufacturer;
                                                                  info.product = entry.product;
                                                                  info.serialNumber = entry.serialNumber;
                                                              }
                                                              return true;
                                                          });
}

std::uint8_t const* USBDevice::OSImpl::configurationBytes(std::uint32_t& size)
{
    std::lock_guard lock(mutex_);
    if (!deviceHandle_) {
        size = 0;
        return nullptr;
    }
    libusb_device* device = libusb_get_device(deviceHandle_.get());
    // Built once per device: a device object connected to another device
    // gets that device's configuration, not the first one's.
    if (configurationBytes_.empty() || configurationDevice_.get() != device) {
        auto& monitor = LibUSBDeviceMonitor::instance();
        std::vector<std::uint8_t> bytes;
        const bool cached = monitor.withCacheEntry(device, [&](DeviceCacheEntry const& entry) {
            if (!entry.configuration)
                return false;
            bytes = serialise(*entry.configuration);
            return true;
        });
        if (!cached)
            return nullptr;
        configurationBytes_ = std::move(bytes);
        configurationDevice_ = makeLibUSBDevicePtr(device);
    }
    size = static_cast<std::uint32_t>(configurationBytes_.size());
    return configurationBytes_.data();
}

bool USBDevice::OSImpl::deviceDescriptor(std::array<std::uint8_t, 18>& bytes)
{
    std::lock_guard lock(mutex_);
    if (!deviceHandle_)
        return false;
    return LibUSBDeviceMonitor::instance().withCacheEntry(
        libusb_get_device(deviceHandle_.get()), [&](DeviceCacheEntry const& entry) {
            libusb_device_descriptor const& d = entry.deviceDescriptor;
            bytes = {d.bLength,           d.bDescriptorType,  low(d.bcdUSB),    high(d.bcdUSB),
                     d.bDeviceClass,      d.bDeviceSubClass,  d.bDeviceProtocol, d.bMaxPacketSize0,
                     low(d.idVendor),     high(d.idVendor),   low(d.idProduct), high(d.idProduct),
                     low(d.bcdDevice),    high(d.bcdDevice),  d.iManufacturer,  d.iProduct,
                     d.iSerialNumber,     d.bNumConfigurations};
            return true;
        });
}

bool USBDevice::OSImpl::getDescriptorString(std::uint8_t index, std::string& text)
{
    std::lock_guard lock(mutex_);
    return deviceHandle_ && readDescriptorString(deviceHandle_.get(), index, text) >= 0;
}

int USBDevice::OSImpl::readDescriptorString(libusb_device_handle* handle, std::uint8_t index, std::string& text)
{
    unsigned char buffer[256] = {};
    const int rc = libusb_get_string_descriptor_ascii(handle, index, buffer, sizeof buffer - 1);
    // libusb terminates the text; a zero byte inside it ends the string early.
    if (rc >= 0)
        text = reinterpret_cast<char const*>(buffer);
    return rc;
}

// Device

USBDevice::USBDevice() : USBDevice(std::make_unique<OSImpl>(), eUSBDeviceTypeUSB) {}

USBDevice::USBDevice(std::unique_ptr<OSImpl> osImpl, eUSBDeviceType type) : osImpl_(std::move(osImpl)), type_(type) {}

USBDevice::~USBDevice() = default;

std::recursive_mutex& USBDevice::osMutex() const
{
    return osImpl_->mutex();
}

void USBDevice::destroyOSImpl()
{
    osImpl_.reset();
}

bool USBDevice::connect(USBDeviceOSHandle const& handle)
{
    std::lock_guard lock(osImpl_->mutex());
    connected_ = osImpl_->connect(handle);
    if (!connected_)
        return false;
    osHandle_ = handle;
    osImpl_->getDeviceInfo(info_);
    postConnect();
    return connected_;
}

void USBDevice::disconnect()
{
    std::lock_guard lock(osImpl_->mutex());
    osHandle_ = USBDeviceOSHandle();
    connected_ = false;
    osImpl_->disconnect();
}

USBDevice::Status USBDevice::controlTransfer(Request& request, unsigned timeoutMs)
{
    std::lock_guard lock(osImpl_->mutex());
    libusb_device_handle* handle = osImpl_->handle();
    if (!handle)
        return kStatusNotConnected;
    const int rc = libusb_control_transfer(handle, request.bmRequestType, request.bRequest, request.wValue,
                                           request.wIndex, request.data, request.wLength,
                                           timeoutMs ? timeoutMs : kDefaultControlTimeoutMs);
    if (rc < 0)
        return rc;
    request.transferred = static_cast<std::uint32_t>(rc);
    return 0;
}

void USBDevice::postConnect() {}

std::uint8_t const* USBDevice::getConfigurationDescriptor(std::uint32_t& size)
{
    return osImpl_->configurationBytes(size);
}

bool USBDevice::getDeviceDescriptor(std::array<std::uint8_t, 18>& bytes)
{
    return osImpl_->deviceDescriptor(bytes);
}

bool USBDevice::getDescriptorString(std::uint8_t index, std::string& text)
{
    return osImpl_->getDescriptorString(index, text);
}

bool USBDevice::getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info, bool withStrings)
{
    return OSImpl::getDeviceInfoForOSHandle(handle, info, withStrings);
}

char const* USBDevice::statusAsString(Status status)
{
    switch (status) {
    case 0: return "success";
    case kStatusNotConnected: return "device not connected";
    case LIBUSB_ERROR_IO: return "Input/output error";
    case LIBUSB_ERROR_INVALID_PARAM: return "Invalid parameter";
    case LIBUSB_ERROR_ACCESS: return "Access denied";
    case LIBUSB_ERROR_NO_DEVICE: return "No such device";
    case LIBUSB_ERROR_NOT_FOUND: return "Entity not found";
    case LIBUSB_ERROR_BUSY: return "Resource busy";
    case LIBUSB_ERROR_TIMEOUT: return "Operation timed out";
    case LIBUSB_ERROR_OVERFLOW: return "Overflow";
    case LIBUSB_ERROR_PIPE: return "Pipe error";
    case LIBUSB_ERROR_INTERRUPTED: return "System call interrupted";
    case LIBUSB_ERROR_NO_MEM: return "Insufficient memory";
    case LIBUSB_ERROR_NOT_SUPPORTED: return "Operation not supported";
    case LIBUSB_ERROR_OTHER: return "Other error";
    default: return "unknown";
    }
}

}  // namespace VQ::Kestrel2
