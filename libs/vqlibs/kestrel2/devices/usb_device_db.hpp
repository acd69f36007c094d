#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace VQ::Kestrel2 {

// The fixed catalogue of the maker's USB devices: for each product its names,
// the filters under which its interfaces are found (one per interface kind,
// the first being the main one) and static facts (product id, HID report
// layout text, display). Built during static initialisation and never
// changed; lookups read it without locks from any thread. Lookups from
// another translation unit's static initialisation are not supported.
//
// A device that switched to DFU mode enumerates under the product id
// (productId & 0xFFF0) | 2; no row carries such an id. To wait for it, take
// the row's DFU filter and replace its product id; to find the row of a
// device in DFU mode, clear the low four bits of its product id.
class USBDeviceDB {
public:
    struct Entry {
        // The product name first, then its short names.
        std::vector<const char*> names;
        // Never empty; the first is the row's main filter.
        std::vector<const USBDeviceFilter*> filters;
        // In normal (application) mode; 0 for the generic rows.
        std::uint16_t productId = 0;
        // Kept with the row; nothing here interprets them.
        std::uint8_t attributeMask = 0;
        std::uint8_t attributeFlags = 0;
        // The HID report layout text, or null.
        const char* reportLayout = nullptr;
        // The device's own audio interface: a class byte (0xFF: none) and
        // five parameter bytes.
        std::array<std::uint8_t, 6> audio{0xFF, 0, 0, 0, 0, 0};
        std::uint8_t displayType = 0;      // 0: no display
        std::uint8_t displayCount = 0;
        std::uint8_t displayFormat = 0xFF;  // a Display::DataFormat code; 0xFF without display
        std::uint16_t displayWidth = 0;
        std::uint16_t displayHeight = 0;
        // Non-zero when display data travel over a bulk pipe of the vendor
        // interface (which must then be connected too).
        std::uint8_t bulkDisplay = 0;

        bool hasDisplay() const { return displayType != 0 && displayCount != 0; }
    };

    // Interface keys held in a filter's GUID field.
    static const GUIDString USBGUID;
    static const GUIDString HIDGUID;
    static const GUIDString VQDFUGUID;
    static const GUIDString VQiAPGUID;
    static const GUIDString VQBulkDisplayGUID;

    // Any device, any HID device; any device and any HID device of the maker.
    static const USBDeviceFilter USBDevices;
    static const USBDeviceFilter HIDDevices;
    static const USBDeviceFilter VQUSBDevices;
    static const USBDeviceFilter VQHIDDevices;

    // This product's models: the HID, bulk-data (host-data) and DFU interfaces.
    static const USBDeviceFilter PlenaraTamsorK49MK3;
    static const USBDeviceFilter PlenaraTamsorK49MK3BD;
    static const USBDeviceFilter PlenaraTamsorK49MK3DFU;
    static const USBDeviceFilter PlenaraTamsorK61MK3;
    static const USBDeviceFilter PlenaraTamsorK61MK3BD;
    static const USBDeviceFilter PlenaraTamsorK61MK3DFU;
    static const USBDeviceFilter PlenaraTamsorK88MK3;
    static const USBDeviceFilter PlenaraTamsorK88MK3BD;
    static const USBDeviceFilter PlenaraTamsorK88MK3DFU;
    static const USBDeviceFilter TamsorK32;
    static const USBDeviceFilter TamsorK32BD;
    static const USBDeviceFilter TamsorK32DFU;

    // The maker's vendor id (a build setting).
    static const std::uint16_t vendorId;

    static const std::vector<Entry> devices;

    // The filter of kind `type` (0: the row's first filter) of the first row
    // with that product id that has one; null for product id 0.
    static const USBDeviceFilter* getDeviceFilter(std::uint16_t productId, eUSBDeviceType type);
    // The same, counting only rows whose first filter carries `vendorId`;
    // null when either id is 0.
    static const USBDeviceFilter* getDeviceFilter(std::uint16_t vendorId, std::uint16_t productId,
                                                  eUSBDeviceType type);
    // The filter of kind `type` (0: the first) of the first row that has
    // `name` (exact, case-sensitive) among its names and such a filter.
    static const USBDeviceFilter* getDeviceFilterByName(const char* name, eUSBDeviceType type);
    // The first row with that product id (0 finds the first generic row).
    static const Entry* getEntry(std::uint16_t productId);
};

}  // namespace VQ::Kestrel2
