#pragma once

#include "gp/geometry/rect.hpp"
#include "kestrel2/display/data_format.hpp"
#include "kestrel2/usb/hid_report.hpp"
#include "kestrel2/usb/usb_device_filter.hpp"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace VQ::UIA {
class Picture;
}

namespace VQ::Kestrel2 {

class HIDDevice;
class USBDeviceOSHandle;
class VQUCDevice;

namespace Display {

// A view over a display's feature report (id 0xF8 + display index, 11 bytes).
class DisplayInfo {
public:
    static constexpr std::uint32_t kSize = 11;

    explicit DisplayInfo(std::uint8_t const* bytes) : bytes_(bytes) {}

    std::uint16_t width() const { return std::uint16_t(bytes_[1] | bytes_[2] << 8); }
    std::uint16_t height() const { return std::uint16_t(bytes_[3] | bytes_[4] << 8); }
    std::uint8_t bitDepth() const { return bytes_[5]; }
    DataFormat dataFormat() const { return DataFormat(bytes_[6]); }
    std::uint8_t orientation() const { return bytes_[7]; }
    std::uint8_t backlight() const { return bytes_[8]; }
    std::uint8_t contrast() const { return bytes_[9]; }
    bool inverted() const { return bytes_[10] != 0; }

    bool isValid() const { return width() != 0 && height() != 0 && bitDepth() != 0; }
    void print(std::ostream& out) const;

private:
    std::uint8_t const* bytes_;
};

// One display of a device: its feature report, the HID output report buffer
// and, where the device has one, the bulk display interface that takes the
// pictures instead of HID reports.
class GenericHID {
public:
    static constexpr std::uint8_t kFeatureReportId = 0xF8;
    static constexpr std::uint8_t kOutputReportId = 0xE0;
    static constexpr std::uint32_t kHeaderSize = 9;  // id, x, y, width, height
    static constexpr std::uint32_t kPayloadLimit = 256;
    static constexpr std::uint32_t kLegacyPayloadLimit = 240;
    static constexpr std::uint8_t kPadding = 0xCD;
    static constexpr std::uint8_t kBulkDisplaySubclass = 0xBD;

    using BulkDeviceFallback = std::function<VQUCDevice*()>;

    explicit GenericHID(std::uint8_t displayIndex);
    ~GenericHID();
    GenericHID(GenericHID const&) = delete;
    GenericHID& operator=(GenericHID const&) = delete;

    void setHIDDevice(HIDDevice* device) { hidDevice_ = device; }
    HIDDevice* hidDevice() const { return hidDevice_; }
    // Called when enumeration finds no bulk interface; the display owns
    // the device it returns.
    void setBulkDeviceFallback(BulkDeviceFallback fallback) { fallback_ = std::move(fallback); }
    bool hasBulkDisplay() const;
    VQUCDevice* bulkDevice() const { return bulkDevice_; }

    // Finds the bulk display interface of the same device (or shares the one
    // of `shareFrom`), then prepare().
    void connect(GenericHID* shareFrom);
    // Adopts the found vendor interface when its serial number is the HID
    // device's (never for devices without serial numbers).
    void onDeviceFound(std::string const& serial, USBDeviceOSHandle const& handle, USBDeviceFilter const& filter);
    // Reads the feature report and sizes the buffers.
    bool prepare();
    // Takes the device's feature report; refused (false, traced) when it
    // describes a display with more pixels than any of the device table.
    bool readDisplayInfo();
    bool setDataFormat(std::uint8_t format);
    bool setBacklight(std::uint8_t value);
    bool setContrast(std::uint8_t value);
    bool setInverted(bool inverted);
    // Sends the feature buffer as it is.
    bool sendFeatureReport();
    // Writes prepared bulk display commands to pipe 2.
    bool writeBulkData(std::uint8_t const* data, std::uint32_t length);
    // The bulk path when a bulk interface is present, the HID path otherwise.
    // True only when every transfer went out (and false when nothing could
    // be sent, as for a display without a valid description). An
    // incremental picture without changes counts as success.
    bool sendPicture(UIA::Picture const& picture, GP::Rect const& rect, UIA::Picture const* previous);
    // Data already in the display's format for a rectangle in report units,
    // sent as HID output reports.
    bool sendRawRegion(std::uint8_t const* data, std::uint32_t length, std::uint32_t x, std::uint32_t y,
                       std::uint32_t width, std::uint32_t height);
    void disconnect();

    std::uint8_t displayIndex() const { return index_; }
    DisplayInfo info() const { return DisplayInfo(featureReport_.data()); }
    HIDReport& featureReport() { return featureReport_; }
    std::uint32_t payloadLimit() const { return payloadLimit_; }

private:
    void adoptBulkDevice(VQUCDevice* device, bool owned);
    bool sendBulkPicture(UIA::Picture const& picture, GP::Rect rect, UIA::Picture const* previous);
    bool sendHIDPicture(UIA::Picture const& picture, GP::Rect rect);
    // Fills the output report's header and padding and sends it; the caller
    // holds the HID device's OS-layer mutex.
    bool sendOutputReport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                          std::uint8_t const* data, std::uint32_t length);

    std::uint8_t index_;
    HIDDevice* hidDevice_ = nullptr;
    HIDReport outputReport_;
    VQUCDevice* bulkDevice_ = nullptr;  // owned or shared from another display
    std::unique_ptr<VQUCDevice> ownedBulkDevice_;
    std::vector<std::uint8_t> bulkBuffer_;
    HIDReport featureReport_;
    std::uint32_t payloadLimit_ = 0;
    BulkDeviceFallback fallback_;
};

// Whether HID display reports of this device carry at most 240 payload bytes.
bool hasLegacyPayloadLimit(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace Display
}  // namespace VQ::Kestrel2
