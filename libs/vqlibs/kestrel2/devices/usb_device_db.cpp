/*
 * Defines the static table of known USB devices and the searches over it. Each row joins names, a
 * product id, capability data and pointers to the filters that describe the device's interfaces.
 * The searches scan the rows from the top by product id or by name; those that return a filter let
 * filterOfKind choose it from the row's list, so the order of filters inside a row affects the
 * result. The returned pointers refer to static objects. The build must set the vendor id, one
 * interface GUID and one code word, or compilation stops.
 */
#include "kestrel2/devices/usb_device_db.hpp"

#include <cstring>

#ifndef VQ_USB_VENDOR_ID
#error "VQ_USB_VENDOR_ID (the maker's USB vendor id) must be set by the build"
#endif
#ifndef VQ_HOST_DATA_INTERFACE_GUID
#error "VQ_HOST_DATA_INTERFACE_GUID (the host-data interface's device-interface GUID) must be set by the build"
#endif
#ifndef VQ_K32_CODE_WORD
#error "VQ_K32_CODE_WORD (the 32-key model's internal code word) must be set by the build"
#endif

namespace VQ::Kestrel2 {

// Everything below is built in definition order during static
// initialisation: keys, filters, then the table.

const std::uint16_t USBDeviceDB::vendorId = VQ_USB_VENDOR_ID;

// The filters below are built from these keys, so the keys must stay above them: a filter placed
// earlier could read a key that is not constructed yet. Code in other source files that reads the
// table during its own static initialisation has no such guarantee of order.
const GUIDString USBDeviceDB::USBGUID("usb-guid-magic");
const GUIDString USBDeviceDB::HIDGUID("hid-guid-magic");
const GUIDString USBDeviceDB::VQDFUGUID("iarnc-qxoa-phhps");
const GUIDString USBDeviceDB::VQiAPGUID("vqiap-guid-magic");
const GUIDString USBDeviceDB::VQBulkDisplayGUID("vqbd-guid-magic");

namespace {

// Comes from the same macro as the public vendorId, so the filters and the value that callers
// compare against cannot differ.
constexpr std::uint16_t kVendorId = VQ_USB_VENDOR_ID;
// I/O Kit class names of macOS; the HID filters use the second and the others the first.
constexpr const char* kUSBClass = "IOUSBDevice";
constexpr const char* kHIDClass = "IOHIDDevice";

}  // namespace

// The four generic filters carry product id 0, and the first two also vendor id 0. Their rows can
// be reached by name, or through getEntry for the first of them, but not by the filter lookups by
// id, which refuse 0.
const USBDeviceFilter USBDeviceDB::USBDevices(eUSBDeviceTypeUSB, USBGUID, kUSBClass, 0, 0);
const USBDeviceFilter USBDeviceDB::HIDDevices(eUSBDeviceTypeHID, HIDGUID, kHIDClass, 0, 0);
const USBDeviceFilter USBDeviceDB::VQUSBDevices(eUSBDeviceTypeUSB, USBGUID, kUSBClass, kVendorId, 0);
const USBDeviceFilter USBDeviceDB::VQHIDDevices(eUSBDeviceTypeHID, HIDGUID, kHIDClass, kVendorId, 0);

// The three filters of each model, in the order HID, bulk data, DFU.
#define VQ_MODEL_FILTERS(name, productId)                                                                       \
    const USBDeviceFilter USBDeviceDB::name(eUSBDeviceTypeHID, HIDGUID, kHIDClass, kVendorId, productId);      \
    const USBDeviceFilter USBDeviceDB::name##BD(eUSBDeviceTypeBulkData, VQ_HOST_DATA_INTERFACE_GUID, kUSBClass, \
                                                kVendorId, productId);                                          \
    const USBDeviceFilter USBDeviceDB::name##DFU(eUSBDeviceTypeVendor, VQDFUGUID, kUSBClass, kVendorId, productId)

// Each use defines three class members: for this one PlenaraTamsorK49MK3, PlenaraTamsorK49MK3BD
// and PlenaraTamsorK49MK3DFU, with the shared vendor id and product id 0x2100. The class must
// declare all three. The macro leaves out the last semicolon, so the one here ends the third
// definition.
VQ_MODEL_FILTERS(PlenaraTamsorK49MK3, 0x2100);
VQ_MODEL_FILTERS(PlenaraTamsorK61MK3, 0x2110);
VQ_MODEL_FILTERS(PlenaraTamsorK88MK3, 0x2120);
// The product id is written once here; modelRow reads it back from the HID filter, so the row
// cannot disagree with its filters.
VQ_MODEL_FILTERS(TamsorK32, 0x2410);

#undef VQ_MODEL_FILTERS

namespace {

// The filters of the maker's other products.
const USBDeviceFilter kCadenceSoloAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B10);
// Filters in this block are private to this source file and reach callers through the table. The
// product id of a device is repeated in each of its filters and once more in its row, so a change
// has to be made in all of them; here 0x0B10 stands in the audio filter, this one and row 5.
const USBDeviceFilter kCadenceSoloDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B10);
const USBDeviceFilter kCadenceDuoAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B20);
const USBDeviceFilter kCadenceDuoDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B20);
const USBDeviceFilter kCadenceQuartetAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B30);
const USBDeviceFilter kCadenceQuartetDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B30);
const USBDeviceFilter kCadenceSextetAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B40);
const USBDeviceFilter kCadenceSextetDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B40);
const USBDeviceFilter kCadenceOctetAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B50);
const USBDeviceFilter kCadenceOctetDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B50);
const USBDeviceFilter kCadenceStudioAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B60);
const USBDeviceFilter kCadenceStudioDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B60);
// This device has an audio filter only. A search for 0x0B70 with the vendor type therefore finds
// nothing, while the USB type gives this filter.
const USBDeviceFilter kCadenceMobileAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B70);
const USBDeviceFilter kCadenceLiveAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0B80);
const USBDeviceFilter kCadenceLiveDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0B80);
const USBDeviceFilter kTamsorK25HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1340);
const USBDeviceFilter kTamsorK25DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1340);
const USBDeviceFilter kTamsorK49HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1350);
const USBDeviceFilter kTamsorK49DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1350);
const USBDeviceFilter kTamsorK61HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1360);
const USBDeviceFilter kTamsorK61DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1360);
// Product ids do not follow the key count: after 0x1340, 0x1350 and 0x1360 the 88-key model has
// 0x1410, so an id cannot be worked out from its neighbours.
const USBDeviceFilter kTamsorK88HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1410);
const USBDeviceFilter kTamsorK88DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1410);
const USBDeviceFilter kTamsorK25Mk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1610);
const USBDeviceFilter kTamsorK25Mk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1610);
// Has the vendor type like the DFU filter beside it, and differs from it by key. Its place in the
// row, before the DFU filter, decides which of them a vendor search returns.
const USBDeviceFilter kTamsorK25Mk2Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1610);
const USBDeviceFilter kTamsorK49Mk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1620);
const USBDeviceFilter kTamsorK49Mk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1620);
const USBDeviceFilter kTamsorK49Mk2Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1620);
const USBDeviceFilter kTamsorK61Mk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1630);
const USBDeviceFilter kTamsorK61Mk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1630);
const USBDeviceFilter kTamsorK61Mk2Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1630);
const USBDeviceFilter kTamsorK88Mk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1640);
const USBDeviceFilter kTamsorK88Mk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1640);
const USBDeviceFilter kTamsorK88Mk2Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1640);
const USBDeviceFilter kTamsorA25HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1710);
const USBDeviceFilter kTamsorA25DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1710);
const USBDeviceFilter kLoomHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1110);
const USBDeviceFilter kLoomDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1110);
const USBDeviceFilter kLoomMk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1120);
const USBDeviceFilter kLoomMk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1120);
const USBDeviceFilter kLoomStudioHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1130);
const USBDeviceFilter kLoomStudioDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1130);
// In the table a display filter and a non-zero last display value occur in the same rows: here the
// filter goes with {3, 2, 0x60, 480, 272, 2}, while the Loom Mini has no such filter and ends in
// 0.
const USBDeviceFilter kLoomStudioDisplay(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1130);
const USBDeviceFilter kLoomMiniHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1140);
const USBDeviceFilter kLoomMiniDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1140);
const USBDeviceFilter kLoomMk3HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1650);
const USBDeviceFilter kLoomMk3DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1650);
const USBDeviceFilter kLoomMk3Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1650);
const USBDeviceFilter kLoomPlusHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1660);
const USBDeviceFilter kLoomPlusDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1660);
const USBDeviceFilter kLoomPlusDisplay(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1660);
const USBDeviceFilter kLoomJamHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1500);
const USBDeviceFilter kLoomJamDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1500);
const USBDeviceFilter kLoomMiniMk3HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1510);
const USBDeviceFilter kLoomMiniMk3DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1510);
const USBDeviceFilter kLoomMiniMk3Display(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1510);
// The Vane rows list the HID filter before the audio one, so a search with the USB type returns
// this filter; the audio filter is found by asking for the audio type.
const USBDeviceFilter kVaneDuoHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1800);
const USBDeviceFilter kVaneDuoAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1800);
const USBDeviceFilter kVaneDuoDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1800);
const USBDeviceFilter kVaneQuadHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1810);
const USBDeviceFilter kVaneQuadAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1810);
const USBDeviceFilter kVaneQuadDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1810);
const USBDeviceFilter kVaneOctoHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1820);
const USBDeviceFilter kVaneOctoAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1820);
const USBDeviceFilter kVaneOctoDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1820);
const USBDeviceFilter kVaneDeckHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1830);
const USBDeviceFilter kVaneDeckAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1830);
const USBDeviceFilter kVaneDeckDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1830);
const USBDeviceFilter kVaneDeckDisplay(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, "IOUSBDevice", kVendorId, 0x1830);
const USBDeviceFilter kVaneFxHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1840);
const USBDeviceFilter kVaneFxAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1840);
const USBDeviceFilter kVaneFxDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1840);
const USBDeviceFilter kVaneGridHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1850);
const USBDeviceFilter kVaneGridAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1850);
const USBDeviceFilter kVaneGridDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1850);
const USBDeviceFilter kVaneBlendHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1860);
const USBDeviceFilter kVaneBlendAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1860);
const USBDeviceFilter kVaneBlendDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1860);
const USBDeviceFilter kVaneDuoMk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1870);
const USBDeviceFilter kVaneDuoMk2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1870);
const USBDeviceFilter kVaneDuoMk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1870);
const USBDeviceFilter kVaneQuadMk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1880);
const USBDeviceFilter kVaneQuadMk2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1880);
const USBDeviceFilter kVaneQuadMk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1880);
const USBDeviceFilter kVaneFxMk2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1890);
const USBDeviceFilter kVaneFxMk2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1890);
const USBDeviceFilter kVaneFxMk2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1890);
const USBDeviceFilter kVaneTrioHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x18A0);
const USBDeviceFilter kVaneTrioAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x18A0);
const USBDeviceFilter kVaneTrioDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x18A0);
const USBDeviceFilter kVaneQuadMk3HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x18B0);
const USBDeviceFilter kVaneQuadMk3Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x18B0);
const USBDeviceFilter kVaneQuadMk3DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x18B0);
// The Strata and Relay rows start with the audio filter. Asking for 0x1900 with the USB type thus
// gives this filter, where a Vane device gives its HID filter.
const USBDeviceFilter kStrata2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1900);
const USBDeviceFilter kStrata2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1900);
const USBDeviceFilter kStrata2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1900);
const USBDeviceFilter kStrata4Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1910);
const USBDeviceFilter kStrata4HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1910);
const USBDeviceFilter kStrata4DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1910);
const USBDeviceFilter kRelay6Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1920);
const USBDeviceFilter kRelay6HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1920);
const USBDeviceFilter kRelay6DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1920);
const USBDeviceFilter kRelay10Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1930);
const USBDeviceFilter kRelay10HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1930);
const USBDeviceFilter kRelay10DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1930);
const USBDeviceFilter kRelay2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1940);
const USBDeviceFilter kRelay2HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1940);
const USBDeviceFilter kRelay2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1940);
const USBDeviceFilter kStrata8Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x1950);
const USBDeviceFilter kStrata8HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x1950);
const USBDeviceFilter kStrata8DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x1950);
// The Knot devices have just one filter each, so searches for 0x0E10 succeed with the HID or the
// USB type and give nullptr for the others.
const USBDeviceFilter kKnot4HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E10);
const USBDeviceFilter kKnot8HID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E20);
const USBDeviceFilter kKnotPadHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E30);
const USBDeviceFilter kKnotMixHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E40);
const USBDeviceFilter kKnotEditHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E50);
const USBDeviceFilter kKnotDrumHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E60);
const USBDeviceFilter kKnotFootHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E70);
const USBDeviceFilter kKnotRigHID(eUSBDeviceTypeHID, USBDeviceDB::HIDGUID, "IOHIDDevice", kVendorId, 0x0E80);
const USBDeviceFilter kFret1Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D10);
const USBDeviceFilter kFret1DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D10);
const USBDeviceFilter kFret2Audio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D20);
const USBDeviceFilter kFret2DFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D20);
const USBDeviceFilter kFretRigAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D30);
const USBDeviceFilter kFretRigDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D30);
const USBDeviceFilter kFretControlAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D40);
const USBDeviceFilter kFretControlDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D40);
const USBDeviceFilter kFretSessionAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D50);
const USBDeviceFilter kFretSessionDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D50);
const USBDeviceFilter kFretProAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D70);
const USBDeviceFilter kFretProDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D70);
// The only filter of its row, and so also the first: a search for 0x0FF0 with the USB type returns
// this DFU filter.
const USBDeviceFilter kVqFpgaEvaluationBoardDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0FF0);
#ifdef VQ_DEVICE_TABLE_UPDATER_ROW
// Needs the same condition as row 67, which points to both filters; if only the row were compiled
// in, the names would be undeclared. Without the macro 0x0D60 is an unknown id.
const USBDeviceFilter kFretStudioAudio(eUSBDeviceTypeAudio, USBDeviceDB::USBGUID, "IOUSBDevice", kVendorId, 0x0D60);
const USBDeviceFilter kFretStudioDFU(eUSBDeviceTypeVendor, USBDeviceDB::VQDFUGUID, "IOUSBDevice", kVendorId, 0x0D60);
#endif

// HID report layout texts of this product's models; the keyboards differ
// only in output report 0x82, one byte per key.
#define VQ_KEYBOARD_LAYOUT(keyBytes)                                                                           \
    "I-1 b28 n2 I-2 b8 WC b10 I-3 b8 W3 W2 B1 I-AA W19 O-80 B2A O-81 B1E O-82 B" keyBytes                     \
    " O-A0 BE O-A1 BC8 W1 B1 O-A2 B2C O-A3 B90 O-A4 B80 O-AF B2 O-F3 B1 O-F4 B20 F-D0 D1 B1C F-D8 D2 W4 B10 " \
    "F-D9 B20 F-F8 W2 B6 "
// The digits are hexadecimal: "31" is 49, one byte for each of the 49 keys. The argument has to be
// a string literal, because the compiler joins it to its neighbours to form "B31".
constexpr const char* kK49Layout = VQ_KEYBOARD_LAYOUT("31");
constexpr const char* kK61Layout = VQ_KEYBOARD_LAYOUT("3D");
// 0x3D above is 61 and 0x58 is 88, the lengths the layout test expects for report 0x82.
constexpr const char* kK88Layout = VQ_KEYBOARD_LAYOUT("58");
#undef VQ_KEYBOARD_LAYOUT
// The counts are hexadecimal here too, and the tests give the resulting payload lengths: "BC8 W1
// B1" is 200 bytes, one two-byte word and one byte, together 203. The text ends in a space that
// the tests ask for, as do the keyboard texts, and the space at the end of the first line keeps
// "BE" apart from "O-A1".
constexpr const char* kK32Layout =
    "I-1 b20 n2 B1 I-2 WA b10 I-3 b8 b8 I-4 W3 I-5 W6 I-AA W1F O-80 B2A O-81 B12 O-82 B20 O-83 B1A O-A0 BE "
    "O-A1 BC8 W1 B1 O-A2 B2C O-A3 B48 O-A4 B80 O-AF B2 O-F3 B1 O-F4 B20 F-D0 D1 B1C F-D8 D2 W4 B10 F-D9 B20 ";

// Rows fill this with a braced list, so the order of the members gives the numbers their meaning.
// {1, 5, 0x01, 128, 32, 0} is type 1, count 5, format 0x01, width 128, height 32 and bulk 0. Width
// and height need 16 bits, as 480 does not fit in a byte.
struct Display {
    std::uint8_t type, count, format;
    std::uint16_t width, height;
    std::uint8_t bulk;
};
// The format 0xFF marks a row without a display; 0 would not do, because the first Tamsor rows
// have a display with format 0x00.
constexpr Display kNoDisplay{0, 0, 0xFF, 0, 0, 0};
// The first byte 0xFF goes with rows that have no audio filter. Rows with one start with 0x01
// instead.
constexpr std::array<std::uint8_t, 6> kNoAudio{0xFF, 0, 0, 0, 0, 0};

// Turns one table line into an Entry. The two attribute bytes have the same type and stand side by
// side, mask first, so swapping them still compiles. The filters are stored as pointers and are
// not copied: they must be objects with static lifetime, as are the ones in this file. At least
// one filter is required, because the lookups take front() without a check, which is undefined on
// an empty vector.
USBDeviceDB::Entry row(std::vector<const char*> names, std::vector<const USBDeviceFilter*> filters,
                       std::uint16_t productId, std::uint8_t attributeMask, std::uint8_t attributeFlags,
                       const char* reportLayout, std::array<std::uint8_t, 6> audio, Display display)
{
    // The fields are assigned by name, so the order of the members in Entry does not matter; a new
    // member needs its own line here to get a value from the table.
    USBDeviceDB::Entry entry;
    entry.names = std::move(names);
    entry.filters = std::move(filters);
    entry.productId = productId;
    entry.attributeMask = attributeMask;
    entry.attributeFlags = attributeFlags;
    entry.reportLayout = reportLayout;
    entry.audio = audio;
    entry.displayType = display.type;
    entry.displayCount = display.count;
    // hasDisplay must agree with this value, as the table test checks for each row.
    entry.displayFormat = display.format;
    entry.displayWidth = display.width;
    entry.displayHeight = display.height;
    entry.bulkDisplay = display.bulk;
    return entry;
}

// A row for a whole class of devices. It has product id 0, no layout and one filter, so
// filterOfKind returns that filter for its own type and for the USB type: "VQHID" gives
// VQHIDDevices for both, while "USB" with the HID type gives nullptr. The filter is taken by
// reference because its address is kept; a temporary would leave a dangling pointer.
USBDeviceDB::Entry genericRow(const char* name, const char* shortName, const USBDeviceFilter& filter)
{
    return row({name, shortName}, {&filter}, 0, 0, 0, nullptr, kNoAudio, kNoDisplay);
}

// A row for the models that have a report layout. The HID filter goes first in the list, which
// makes it the answer for the USB type. DFU and bulk data have different types, so their order
// does not affect a search, unlike the display filters of other rows. The calls pass the filters
// as HID, DFU, bulk data, which is not the order in which the macro defines them.
USBDeviceDB::Entry modelRow(std::vector<const char*> names, const USBDeviceFilter& hid, const USBDeviceFilter& dfu,
                            const USBDeviceFilter& bulkData, const char* layout)
{
    // The product id comes from the HID filter, so that filter must be constructed before the
    // table is; being defined higher up in this file ensures it. The flags 0x06 follow a mask of
    // 0.
    return row(std::move(names), {&hid, &dfu, &bulkData}, hid.productId, 0, 0x06, layout, kNoAudio, kNoDisplay);
}

}  // namespace

// Rows are numbered from 1 in the comments.
const std::vector<USBDeviceDB::Entry> USBDeviceDB::devices = {
    genericRow("USB Devices", "USB", USBDevices),        // 1
    genericRow("HID Devices", "HID", HIDDevices),        // 2
    genericRow("VQ USB Devices", "VQUSB", VQUSBDevices),  // 3
    genericRow("VQ HID Devices", "VQHID", VQHIDDevices),  // 4
    row({"Plenara Cadence Solo", "cad-solo"}, {&kCadenceSoloAudio, &kCadenceSoloDFU}, 0x0B10, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 5
    row({"Plenara Cadence Duo", "cad-duo"}, {&kCadenceDuoAudio, &kCadenceDuoDFU}, 0x0B20, 0x00, 0x01, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 6
    row({"Plenara Cadence Quartet", "cad-quartet"}, {&kCadenceQuartetAudio, &kCadenceQuartetDFU}, 0x0B30, 0x00, 0x01, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 7
    row({"Plenara Cadence Sextet", "cad-sextet"}, {&kCadenceSextetAudio, &kCadenceSextetDFU}, 0x0B40, 0x00, 0x01, nullptr, {0x01, 8, 8, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 8
    row({"Plenara Cadence Octet", "cad-octet"}, {&kCadenceOctetAudio, &kCadenceOctetDFU}, 0x0B50, 0x00, 0x01, nullptr, {0x01, 10, 10, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 9
    row({"Plenara Cadence Studio", "cad-studio"}, {&kCadenceStudioAudio, &kCadenceStudioDFU}, 0x0B60, 0x00, 0x01, nullptr, {0x01, 4, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 10
    row({"Plenara Cadence Mobile", "cad-mobile"}, {&kCadenceMobileAudio}, 0x0B70, 0x00, 0x01, nullptr, {0x01, 2, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 11
    row({"Plenara Cadence Live", "cad-live"}, {&kCadenceLiveAudio, &kCadenceLiveDFU}, 0x0B80, 0x00, 0x01, nullptr, {0x01, 6, 8, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 12
    row({"Plenara Tamsor K25", "pmx25"}, {&kTamsorK25HID, &kTamsorK25DFU}, 0x1340, 0x1F, 0x05, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 1, 0x00, 128, 64, 0}),  // 13
    row({"Plenara Tamsor K49", "pmx49"}, {&kTamsorK49HID, &kTamsorK49DFU}, 0x1350, 0x1F, 0x05, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 1, 0x00, 128, 64, 0}),  // 14
    row({"Plenara Tamsor K61", "pmx61"}, {&kTamsorK61HID, &kTamsorK61DFU}, 0x1360, 0x1F, 0x05, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 1, 0x00, 128, 64, 0}),  // 15
    row({"Plenara Tamsor K88", "pmx88"}, {&kTamsorK88HID, &kTamsorK88DFU}, 0x1410, 0x1F, 0x05, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 1, 0x00, 128, 64, 0}),  // 16
    row({"Plenara Tamsor K25 MK2", "pmxm2-25"}, {&kTamsorK25Mk2HID, &kTamsorK25Mk2Display, &kTamsorK25Mk2DFU}, 0x1610, 0x7F, 0x16, nullptr, {0xFF, 0, 0, 0, 0, 0}, {2, 2, 0x21, 480, 272, 3}),  // 17
    row({"Plenara Tamsor K49 MK2", "pmxm2-49"}, {&kTamsorK49Mk2HID, &kTamsorK49Mk2Display, &kTamsorK49Mk2DFU}, 0x1620, 0x7F, 0x16, nullptr, {0xFF, 0, 0, 0, 0, 0}, {2, 2, 0x21, 480, 272, 3}),  // 18
    row({"Plenara Tamsor K61 MK2", "pmxm2-61"}, {&kTamsorK61Mk2HID, &kTamsorK61Mk2Display, &kTamsorK61Mk2DFU}, 0x1630, 0x7F, 0x16, nullptr, {0xFF, 0, 0, 0, 0, 0}, {2, 2, 0x21, 480, 272, 3}),  // 19
    row({"Plenara Tamsor K88 MK2", "pmxm2-88"}, {&kTamsorK88Mk2HID, &kTamsorK88Mk2Display, &kTamsorK88Mk2DFU}, 0x1640, 0x7F, 0x16, nullptr, {0xFF, 0, 0, 0, 0, 0}, {2, 2, 0x21, 480, 272, 3}),  // 20
    row({"Plenara Tamsor A25", "pmxa25"}, {&kTamsorA25HID, &kTamsorA25DFU}, 0x1710, 0x00, 0x06, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 21
    modelRow({"Plenara Tamsor K49 MK3", "pmxm3-49"}, PlenaraTamsorK49MK3, PlenaraTamsorK49MK3DFU, PlenaraTamsorK49MK3BD,
             kK49Layout),  // 22
    modelRow({"Plenara Tamsor K61 MK3", "pmxm3-61"}, PlenaraTamsorK61MK3, PlenaraTamsorK61MK3DFU, PlenaraTamsorK61MK3BD,
             kK61Layout),  // 23
    modelRow({"Plenara Tamsor K88 MK3", "pmxm3-88"}, PlenaraTamsorK88MK3, PlenaraTamsorK88MK3DFU, PlenaraTamsorK88MK3BD,
             kK88Layout),  // 24
    row({"Plenara Loom", "loom"}, {&kLoomHID, &kLoomDFU}, 0x1110, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 2, 0x01, 128, 64, 0}),  // 25
    row({"Plenara Loom MK2", "loom-mk2"}, {&kLoomMk2HID, &kLoomMk2DFU}, 0x1120, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 2, 0x01, 128, 64, 0}),  // 26
    row({"Plenara Loom Studio", "loom-studio"}, {&kLoomStudioHID, &kLoomStudioDisplay, &kLoomStudioDFU}, 0x1130, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {3, 2, 0x60, 480, 272, 2}),  // 27
    row({"Plenara Loom Mini", "loom-mini"}, {&kLoomMiniHID, &kLoomMiniDFU}, 0x1140, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {1, 1, 0x01, 128, 64, 0}),  // 28
    modelRow({"Tamsor K32", "pmx32", VQ_K32_CODE_WORD}, TamsorK32, TamsorK32DFU, TamsorK32BD, kK32Layout),  // 29
    row({"Plenara Loom MK3", "loom-mk3"}, {&kLoomMk3HID, &kLoomMk3Display, &kLoomMk3DFU}, 0x1650, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {3, 2, 0x60, 480, 272, 4}),  // 30
    row({"Plenara Loom Plus", "loom-plus"}, {&kLoomPlusHID, &kLoomPlusDisplay, &kLoomPlusDFU}, 0x1660, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {3, 2, 0x60, 480, 272, 4}),  // 31
    row({"Plenara Loom Jam", "loom-jam"}, {&kLoomJamHID, &kLoomJamDFU}, 0x1500, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 32
    row({"Plenara Loom Mini MK3", "loom-mini-mk3"}, {&kLoomMiniMk3HID, &kLoomMiniMk3Display, &kLoomMiniMk3DFU}, 0x1510, 0x3F, 0x1F, nullptr, {0xFF, 0, 0, 0, 0, 0}, {3, 1, 0x60, 480, 272, 4}),  // 33
    row({"Plenara Vane Duo", "vane-duo"}, {&kVaneDuoHID, &kVaneDuoAudio, &kVaneDuoDFU}, 0x1800, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 34
    row({"Plenara Vane Quad", "vane-quad"}, {&kVaneQuadHID, &kVaneQuadAudio, &kVaneQuadDFU}, 0x1810, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 35
    row({"Plenara Vane Octo", "vane-octo"}, {&kVaneOctoHID, &kVaneOctoAudio, &kVaneOctoDFU}, 0x1820, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {1, 5, 0x01, 128, 32, 0}),  // 36
    row({"Plenara Vane Deck", "vane-deck"}, {&kVaneDeckHID, &kVaneDeckAudio, &kVaneDeckDisplay, &kVaneDeckDFU}, 0x1830, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {3, 1, 0x60, 480, 272, 4}),  // 37
    row({"Plenara Vane FX", "vane-fx"}, {&kVaneFxHID, &kVaneFxAudio, &kVaneFxDFU}, 0x1840, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 38
    row({"Plenara Vane Grid", "vane-grid"}, {&kVaneGridHID, &kVaneGridAudio, &kVaneGridDFU}, 0x1850, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 39
    row({"Plenara Vane Blend", "vane-blend"}, {&kVaneBlendHID, &kVaneBlendAudio, &kVaneBlendDFU}, 0x1860, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 40
    row({"Plenara Vane Duo MK2", "vane-duo-mk2"}, {&kVaneDuoMk2HID, &kVaneDuoMk2Audio, &kVaneDuoMk2DFU}, 0x1870, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 41
    row({"Plenara Vane Quad MK2", "vane-quad-mk2"}, {&kVaneQuadMk2HID, &kVaneQuadMk2Audio, &kVaneQuadMk2DFU}, 0x1880, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 42
    row({"Plenara Vane FX MK2", "vane-fx-mk2"}, {&kVaneFxMk2HID, &kVaneFxMk2Audio, &kVaneFxMk2DFU}, 0x1890, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 43
    row({"Plenara Vane Trio", "vane-trio"}, {&kVaneTrioHID, &kVaneTrioAudio, &kVaneTrioDFU}, 0x18A0, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 44
    row({"Plenara Vane Quad MK3", "vane-quad-mk3"}, {&kVaneQuadMk3HID, &kVaneQuadMk3Audio, &kVaneQuadMk3DFU}, 0x18B0, 0x7F, 0x03, nullptr, {0x01, 4, 4, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 45
    row({"Plenara Strata 2", "strata2"}, {&kStrata2Audio, &kStrata2HID, &kStrata2DFU}, 0x1900, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 46
    row({"Plenara Strata 4", "strata4"}, {&kStrata4Audio, &kStrata4HID, &kStrata4DFU}, 0x1910, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 47
    row({"Plenara Relay 6", "relay6"}, {&kRelay6Audio, &kRelay6HID, &kRelay6DFU}, 0x1920, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 48
    row({"Plenara Relay 10", "relay10"}, {&kRelay10Audio, &kRelay10HID, &kRelay10DFU}, 0x1930, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 49
    row({"Plenara Relay 2", "relay2"}, {&kRelay2Audio, &kRelay2HID, &kRelay2DFU}, 0x1940, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 50
    row({"Plenara Strata 8", "strata8"}, {&kStrata8Audio, &kStrata8HID, &kStrata8DFU}, 0x1950, 0xFF, 0x09, nullptr, {0x01, 6, 6, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 51
    row({"Plenara Knot 4", "knot4"}, {&kKnot4HID}, 0x0E10, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 52
    row({"Plenara Knot 8", "knot8"}, {&kKnot8HID}, 0x0E20, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 53
    row({"Plenara Knot Pad", "knot-pad"}, {&kKnotPadHID}, 0x0E30, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 54
    row({"Plenara Knot Mix", "knot-mix"}, {&kKnotMixHID}, 0x0E40, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 55
    row({"Plenara Knot Edit", "knot-edit"}, {&kKnotEditHID}, 0x0E50, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 56
    row({"Plenara Knot Drum", "knot-drum"}, {&kKnotDrumHID}, 0x0E60, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 57
    row({"Plenara Knot Foot", "knot-foot"}, {&kKnotFootHID}, 0x0E70, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 58
    row({"Plenara Knot Rig", "knot-rig"}, {&kKnotRigHID}, 0x0E80, 0x1F, 0x02, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 59
    row({"Plenara Fret 1", "fret1"}, {&kFret1Audio, &kFret1DFU}, 0x0D10, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 60
    row({"Plenara Fret 2", "fret2"}, {&kFret2Audio, &kFret2DFU}, 0x0D20, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 61
    row({"Plenara Fret Rig", "fret-rig"}, {&kFretRigAudio, &kFretRigDFU}, 0x0D30, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 62
    row({"Plenara Fret Control", "fret-control"}, {&kFretControlAudio, &kFretControlDFU}, 0x0D40, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 63
    row({"Plenara Fret Session", "fret-session"}, {&kFretSessionAudio, &kFretSessionDFU}, 0x0D50, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 64
    row({"Plenara Fret Pro", "fret-pro"}, {&kFretProAudio, &kFretProDFU}, 0x0D70, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 65
    row({"VQ FPGA Evaluation Board", "fpga-eval"}, {&kVqFpgaEvaluationBoardDFU}, 0x0FF0, 0x00, 0x01, nullptr, {0xFF, 0, 0, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 66
#ifdef VQ_DEVICE_TABLE_UPDATER_ROW
    // The updater's build only; the updater itself never uses it.
    row({"Plenara Fret Studio", "fret-studio"}, {&kFretStudioAudio, &kFretStudioDFU}, 0x0D60, 0x00, 0x01, nullptr, {0x01, 2, 2, 0, 0, 0}, {0, 0, 0xFF, 0, 0, 0}),  // 67
#endif
};

namespace {

// The row's filter of kind `type`, its first for kind 0.
const USBDeviceFilter* filterOfKind(const USBDeviceDB::Entry& entry, eUSBDeviceType type)
{
    // Asks for the row's leading filter whatever its type, so 0x2100 gives a HID filter. The
    // generic USB filters, which really have this type, stand alone in their rows and are found
    // the same way.
    if (type == eUSBDeviceTypeUSB)
        return entry.filters.front();
    // The first match wins. The row of 0x1610 has two vendor filters, display and then DFU, and
    // the display one is returned; for 0x2100 the vendor type reaches the DFU filter.
    for (const USBDeviceFilter* filter : entry.filters) {
        if (filter->type == type)
            return filter;
    }
    // The callers take nullptr as a reason to go on with later rows, not as the final answer.
    return nullptr;
}

}  // namespace

// Finds the row by product id and the filter by type. 0x2100 with the bulk-data type gives
// PlenaraTamsorK49MK3BD, with the audio type nullptr. Ids must be exact: the DFU-mode id 0x2102 is
// in no row, so a caller clears the low four bits first, which gives 0x2100.
const USBDeviceFilter* USBDeviceDB::getDeviceFilter(std::uint16_t productId, eUSBDeviceType type)
{
    // The generic rows all carry 0; without this check an id of 0 would match them and return
    // USBDevices for the USB type.
    if (productId == 0)
        return nullptr;
    for (const Entry& entry : devices) {
        if (entry.productId != productId)
            continue;
        // A row that lacks the type does not end the search. As the tests require unique product
        // ids, no later row matches and the result is nullptr.
        if (const USBDeviceFilter* filter = filterOfKind(entry, type))
            return filter;
    }
    return nullptr;
}

// Like the lookup by product id, but the vendor has to match too. The right product id with
// another vendor id gives nullptr.
const USBDeviceFilter* USBDeviceDB::getDeviceFilter(std::uint16_t vendorId, std::uint16_t productId,
                                                    eUSBDeviceType type)
{
    // Zero is refused for either id and does not act as a wildcard: vendor 0 with 0x2410 gives
    // nullptr.
    if (vendorId == 0 || productId == 0)
        return nullptr;
    for (const Entry& entry : devices) {
        // The vendor id is read from the first filter, which can stand for the row because all
        // filters of one row here have the same one.
        if (entry.productId != productId || entry.filters.front()->vendorId != vendorId)
            continue;
        if (const USBDeviceFilter* filter = filterOfKind(entry, type))
            return filter;
    }
    return nullptr;
}

// Finds a filter by any of a row's names, long or short: "pmxm3-61" and "Plenara Tamsor K61 MK3"
// give the same one. The comparison is exact, so "PMXM3-61" in capitals or a name with a trailing
// space finds nothing. The generic rows take part here, unlike in the lookups by id.
const USBDeviceFilter* USBDeviceDB::getDeviceFilterByName(const char* name, eUSBDeviceType type)
{
    // strcmp has undefined behaviour on a null pointer, so null is turned away before the loop.
    if (!name)
        return nullptr;
    for (const Entry& entry : devices) {
        for (const char* entryName : entry.names) {
            // Compares the text and not the pointers, because a caller's equal text may sit at
            // another address.
            if (std::strcmp(entryName, name) != 0)
                continue;
            // When the name fits but the type does not, the search goes on: "USB" with the HID
            // type passes row 1 and ends with nullptr, as no other row has that name.
            if (const USBDeviceFilter* filter = filterOfKind(entry, type))
                return filter;
        }
    }
    return nullptr;
}

// Gives the whole row for a product id, or nullptr when there is none, as for 0x2412. The pointer
// leads into the static table, which is const and never grows, so it stays valid and the caller
// must not free it.
const USBDeviceDB::Entry* USBDeviceDB::getEntry(std::uint16_t productId)
{
    for (const Entry& entry : devices) {
        // There is no check for 0 here: it matches the four generic rows, and the first of them,
        // "USB Devices", is returned. Moving another generic row to the top would change that
        // answer.
        if (entry.productId == productId)
            return &entry;
    }
    return nullptr;
}

}  // namespace VQ::Kestrel2
