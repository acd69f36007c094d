#include "kestrel2/usb/usb_device_os_handle.hpp"

#include "kestrel2/usb/libusb_instance.hpp"

#include <libusb.h>

void std::default_delete<libusb_device_handle>::operator()(libusb_device_handle* handle) const
{
    if (handle)
        VQ::Kestrel2::LibUSB::Instance::instance().postEvent([handle] { libusb_close(handle); });
}

namespace VQ::Kestrel2 {

std::shared_ptr<libusb_device_handle> adoptDeviceHandle(libusb_device_handle* handle)
{
    return std::shared_ptr<libusb_device_handle>(handle, std::default_delete<libusb_device_handle>{});
}

}  // namespace VQ::Kestrel2
