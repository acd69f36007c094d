/*
 * Drives one display of a USB device: keeps a copy of its feature report, cuts pictures into HID
 * output reports or encodes them for a bulk pipe. `connect` looks for a bulk interface and then
 * runs `prepare`, which reads the feature report and sizes the buffers; the choice of interface
 * has to come first, as it decides which buffer is sized. `sendPicture` then takes the bulk path
 * if a bulk device was adopted and the HID path otherwise. The feature report is shared state: the
 * setters change one byte and send the whole of it, and the send paths read size and format from
 * it. `disconnect` drops the bulk side only.
 */
#include "kestrel2/displays/generic_hid.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/display/bulk_commands.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/usb/hid_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "kestrel2/usb/vquc_device.hpp"
#include "uia/picture.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <ostream>

namespace VQ::Kestrel2::Display {

namespace {

// The maker's older controllers, whose HID display reports carry 240 bytes.
constexpr std::array<std::uint16_t, 4> kLegacyProductIds{0x1140, 0x1200, 0x1210, 0x1300};

void sleepMilliseconds(unsigned ms)
{
    // 500 ms becomes 0 s and 500000000 ns. A signal ends `nanosleep` early with EINTR and leaves
    // the rest in `remaining`, so the loop sleeps on for that rest.
    timespec remaining{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

void putLE16(std::uint8_t* out, std::uint32_t value)
{
    // Values above 65535 lose their upper bits, so callers must pass coordinates that fit in 16
    // bits.
    out[0] = std::uint8_t(value);
    out[1] = std::uint8_t(value >> 8);
}

// The fewest equal chunks of `total` units such that one chunk of
// `unitBytes`-byte units fits in `limit`; the chunk size in units.
std::uint32_t chunkSize(std::uint32_t total, std::uint32_t unitBytes, std::uint32_t limit)
{
    for (std::uint32_t k = 1; k <= total; ++k) {
        // Rounded up, so the last chunk may be narrower. For 480 pixels of 2 bytes and a limit of
        // 256, k = 1, 2 and 3 give 480, 240 and 160 pixels, still too large; k = 4 gives 120
        // pixels, 240 bytes.
        const std::uint32_t chunk = (total + k - 1) / k;
        if (chunk * unitBytes <= limit)
            return chunk;
    }
    // Reached when `total` is 0 or when a single unit exceeds the limit; callers divide by the
    // result, so they must rule out both.
    return 0;
}

// The most pixels a display of the device table has; a device that reports
// more is not one of the maker's displays.
std::size_t largestKnownDisplay()
{
    // The table is walked on the first call only; later calls reuse the result.
    static const std::size_t largest = [] {
        std::size_t pixels = 0;
        for (USBDeviceDB::Entry const& entry : USBDeviceDB::devices)
            if (entry.hasDisplay())
                pixels = std::max(pixels, std::size_t(entry.displayWidth) * entry.displayHeight);
        return pixels;
    }();
    return largest;
}

bool isBulkFormat(std::uint8_t format)
{
    return format <= 1 || (format >= 16 && format <= 33) || format == 0x50 || format == 0x60 || format == 0x61;
}

}  // namespace

bool hasLegacyPayloadLimit(std::uint16_t vendorId, std::uint16_t productId)
{
    return vendorId == USBDeviceDB::vendorId
           && std::find(kLegacyProductIds.begin(), kLegacyProductIds.end(), productId) != kLegacyProductIds.end();
}

void DisplayInfo::print(std::ostream& out) const
{
    // The one-byte fields are cast to unsigned because a stream would print them as characters.
    out << "Resolution X: " << width() << '\n';
    out << "Resolution Y: " << height() << '\n';
    out << "Bit Depth:    " << unsigned(bitDepth()) << '\n';
    out << "Data Format:  ";
    dataFormatName(out, dataFormat());
    out << '\n';
    out << "Orientation:  " << unsigned(orientation()) << '\n';
    out << "Backlight:    " << unsigned(backlight()) << '\n';
    out << "Contrast:     " << unsigned(contrast()) << '\n';
    out << "Inverted:     " << (inverted() ? "Yes" : "No") << '\n';
}

GenericHID::GenericHID(std::uint8_t displayIndex)
    : index_(displayIndex),
      outputReport_(kHeaderSize - 1 + kPayloadLimit, std::uint8_t(kOutputReportId + displayIndex)),
      featureReport_(DisplayInfo::kSize - 1, std::uint8_t(kFeatureReportId + displayIndex))
{
    // HIDReport counts bytes behind the report id, DisplayInfo counts from the id itself: byte 8
    // here is byte 9 there. The value stands until a report has been read from the device.
    featureReport_.setByte(8, 50);  // contrast
}

GenericHID::~GenericHID()
{
    disconnect();
}

bool GenericHID::hasBulkDisplay() const
{
    return bulkDevice_ && bulkDevice_->isConnected();
}

void GenericHID::adoptBulkDevice(VQUCDevice* device, bool owned)
{
    // A device that is not owned is only borrowed: the display that lent it has to keep it alive
    // for as long as this one uses the pointer.
    bulkDevice_ = device;
    if (owned)
        ownedBulkDevice_.reset(device);
}

void GenericHID::connect(GenericHID* shareFrom)
{
    // A sharing display never searches by itself. If the other one has no connected bulk device,
    // this one stays with HID reports.
    if (shareFrom) {
        if (shareFrom->hasBulkDisplay())
            adoptBulkDevice(shareFrom->bulkDevice_, false);
    } else if (hidDevice_ && !bulkDevice_) {
        USBDeviceInfo const& hid = hidDevice_->getUSBDeviceInfo();
        USBDeviceFilter filter(eUSBDeviceTypeVendor, USBDeviceDB::VQBulkDisplayGUID, nullptr, hid.vendorId,
                               hid.productId);
        // An entry of the device table takes the place of the general filter built from the vendor
        // and product ids.
        if (auto const* known = USBDeviceDB::getDeviceFilter(hid.vendorId, hid.productId, eUSBDeviceTypeVendor))
            filter = *known;
        const std::string serial = hid.serialNumber;
        USBDeviceFactory factory;
        factory.setCallbacks(
            [this, serial](USBDeviceOSHandle const& handle, USBDeviceFilter const& found) {
                onDeviceFound(serial, handle, found);
            },
            nullptr);
        factory.initWithDeviceFilter(filter, false);
        if (!bulkDevice_) {
            // The bulk interface may show up later than the HID one, so a second pass follows
            // after half a second, during which the caller is blocked. The fallback is asked only
            // if this pass finds nothing either.
            sleepMilliseconds(500);
            factory.initWithDeviceFilter(filter, false);
        }
        if (!bulkDevice_ && fallback_) {
            if (VQUCDevice* device = fallback_())
                adoptBulkDevice(device, true);
        }
        factory.deInit();
    }
    prepare();
}

void GenericHID::onDeviceFound(std::string const& serial, USBDeviceOSHandle const& handle,
                               USBDeviceFilter const& filter)
{
    // The first match wins; further interfaces reported in the same or the second pass are
    // ignored.
    if (bulkDevice_)
        return;
    // Two units of the same model pass the same filter; the serial number ties the bulk interface
    // to the unit whose HID interface this display uses.
    USBDeviceInfo info;
    if (!filter.getDeviceInfoForOSHandle(handle, info, true) || !serialNumbersMatch(info.serialNumber, serial))
        return;
    // Ownership moves to the display only once both the connection and the pipe are open.
    // Otherwise `bulkDevice_` stays null, so a later pass can try again.
    auto device = std::make_unique<VQUCDevice>();
    if (device->connect(handle) && device->openPipes(kBulkDisplaySubclass, VQUCDevice::ePipeBulkOut)) {
        adoptBulkDevice(device.release(), true);
        return;
    }
    device->disconnect();
}

bool GenericHID::readDisplayInfo()
{
    if (!hidDevice_)
        return false;
    // Read into a local report, so that a failed or refused read leaves the stored one as it was.
    HIDReport report(DisplayInfo::kSize - 1, featureReport_.id());
    if (!hidDevice_->getFeatureReport(report))
        return false;
    // DisplayInfo reads 11 bytes without checking a length, so the report is brought to that size
    // whatever the device returned.
    report.resize(DisplayInfo::kSize - 1);
    DisplayInfo const reported(report.data());
    // The size reported here later determines how much memory `prepare` allocates for the bulk
    // buffer. A size of zero passes; `sendPicture` turns it down through `isValid`.
    if (std::size_t(reported.width()) * reported.height() > largestKnownDisplay()) {
        KESTREL2_TRACE(Logging::error, "%s: display %u reports %u x %u pixels, more than any known display\n",
                       "GenericHID", unsigned(index_), unsigned(reported.width()), unsigned(reported.height()));
        return false;
    }
    featureReport_ = report;
    return true;
}

bool GenericHID::prepare()
{
    const bool read = readDisplayInfo();
    // Zero means not yet determined. Once set, the limit is kept through later calls, even after
    // `disconnect`.
    if (payloadLimit_ == 0) {
        USBDeviceInfo const info = hidDevice_ ? hidDevice_->getUSBDeviceInfo() : USBDeviceInfo();
        payloadLimit_ = hasLegacyPayloadLimit(info.vendorId, info.productId) ? kLegacyPayloadLimit : kPayloadLimit;
    }
    if (!bulkDevice_) {
        outputReport_.resize(kHeaderSize - 1 + payloadLimit_);
    } else {
        // Four bytes a pixel plus 80 spare bytes for commands and encoding overhead: 16 x 8 pixels
        // give (128 + 20) * 4 = 592 bytes. If the read failed, the size still comes from the
        // stored report.
        const std::size_t pixels = std::size_t(info().width()) * info().height();
        bulkBuffer_.assign((pixels + 20) * 4, 0);
    }
    return read;
}

bool GenericHID::sendFeatureReport()
{
    if (!hidDevice_)
        return false;
    // The whole report goes out, not just the changed byte, so the other fields should have been
    // read from the device before a setter is used.
    std::lock_guard lock(hidDevice_->osMutex());
    if (hidDevice_->sendFeatureReport(featureReport_))
        return true;
    KESTREL2_TRACE(Logging::error, "%s: sendFeatureReport failed (%s)\n\n", "GenericHID",
                   hidDevice_->isConnected() ? "transfer failed" : "not connected");
    return false;
}

bool GenericHID::setDataFormat(std::uint8_t format)
{
    // The stored byte changes before the transfer and stays changed if that fails; the next
    // picture is encoded in this format either way.
    featureReport_.setByte(5, format);
    return sendFeatureReport();
}

bool GenericHID::setBacklight(std::uint8_t value)
{
    featureReport_.setByte(7, value);
    return sendFeatureReport();
}

bool GenericHID::setContrast(std::uint8_t value)
{
    featureReport_.setByte(8, value);
    return sendFeatureReport();
}

bool GenericHID::setInverted(bool inverted)
{
    // Written as 0x80, though `DisplayInfo::inverted` accepts any non-zero value.
    featureReport_.setByte(9, inverted ? 0x80 : 0);
    return sendFeatureReport();
}

bool GenericHID::writeBulkData(std::uint8_t const* data, std::uint32_t length)
{
    if (!bulkDevice_)
        return false;
    return bulkDevice_->writePipe(VQUCDevice::ePipeBulkOut, data, int(length));
}

bool GenericHID::sendPicture(UIA::Picture const& picture, GP::Rect const& rect, UIA::Picture const* previous)
{
    if (!info().isValid())
        return false;
    return bulkDevice_ ? sendBulkPicture(picture, rect, previous) : sendHIDPicture(picture, rect);
}

bool GenericHID::sendBulkPicture(UIA::Picture const& picture, GP::Rect rect, UIA::Picture const* previous)
{
    const GP::Rect screen{0, 0, info().width(), info().height()};
    // A rectangle entirely off the screen counts as success without a transfer.
    rect = rect.getIntersection(screen);
    if (rect.isEmpty())
        return true;
    const auto format = DataFormat(featureReport_.byte(5));
    alignRect(rect, format);
    if (!isBulkFormat(format) || bulkBuffer_.size() < kTransferHeaderSize + kEndOfUpdateCommandSize)
        return false;
    // The buffer is filled in sending order: transfer header, encoded pixels, end of update.
    // `cursor` marks the end of what has been written, and its distance from the start is the
    // transfer length.
    std::uint8_t* cursor = makeTransferHeader(bulkBuffer_.data(), index_, 0, unsigned(rect.left), unsigned(rect.top),
                                              unsigned(rect.width()), unsigned(rect.height()), format);
    // The whole buffer behind the header and the end of update: a picture
    // that does not compress needs a few bytes more than its plain size.
    const auto capacity = unsigned(bulkBuffer_.size() - kTransferHeaderSize - kEndOfUpdateCommandSize);
    if (!encodePicture(picture, rect.left, rect.top, rect.width(), rect.height(), format, cursor, capacity, previous))
        return previous != nullptr && (format & kRunLengthFlag) != 0;  // nothing changed
    cursor = makeEndOfUpdateCommand(cursor, index_);
    // The mutex covers the transfer, not the encoding into `bulkBuffer_` above, so calls for the
    // same display must not overlap.
    std::lock_guard lock(bulkDevice_->osMutex());
    return bulkDevice_->writePipe(VQUCDevice::ePipeBulkOut, bulkBuffer_.data(), int(cursor - bulkBuffer_.data()));
}

bool GenericHID::sendOutputReport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                  std::uint8_t const* data, std::uint32_t length)
{
    std::uint8_t* report = outputReport_.data();
    putLE16(report + 1, x);
    putLE16(report + 3, y);
    putLE16(report + 5, width);
    putLE16(report + 7, height);
    // `length` is not checked here: it must not exceed the payload limit, which the callers ensure
    // by the way they cut their pieces.
    std::copy_n(data, length, report + kHeaderSize);
    // Reports have a fixed size. With a limit of 256, a 200-byte piece ends at byte 209 and the
    // remaining 56 of the 265 bytes are padding.
    std::fill(report + kHeaderSize + length, report + outputReport_.byteCount(), kPadding);
    return hidDevice_->sendOutputReportUnlocked(outputReport_);
}

bool GenericHID::sendHIDPicture(UIA::Picture const& picture, GP::Rect rect)
{
    if (!hidDevice_ || payloadLimit_ == 0)
        return false;
    const GP::Rect screen{0, 0, info().width(), info().height()};
    rect = rect.getIntersection(screen);
    if (rect.isEmpty())
        return true;
    const auto format = DataFormat(featureReport_.byte(5));
    const std::uint32_t limit = payloadLimit_;
    // `prepare` leaves this buffer alone when there is a bulk device, so it is sized again before
    // use.
    outputReport_.resize(kHeaderSize - 1 + limit);
    std::vector<std::uint8_t> data;
    // Held until the last piece is out, so that other users of this mutex cannot send between the
    // reports of one picture.
    std::lock_guard lock(hidDevice_->osMutex());

    if (format == kMonoColumns) {
        // One byte holds 8 pixels of a column, so the rectangle grows to whole bands: rows 13 to
        // 21 become 8 to 24.
        rect.top -= rect.top % 8;
        rect.bottom = (rect.bottom + 7) / 8 * 8;
        const auto width = std::uint32_t(rect.width());
        const std::uint32_t chunk = chunkSize(width, 1, limit);
        // At least 1, as a chunk never exceeds the limit. A width of 128 gives two bands a report
        // at a limit of 256, but one at 240.
        const std::uint32_t bandsPerReport = limit / chunk;
        for (std::uint32_t left = 0; left < width; left += chunk) {
            const std::uint32_t w = std::min(chunk, width - left);
            for (std::int32_t top = rect.top; top < rect.bottom; top += std::int32_t(bandsPerReport * 8)) {
                const std::int32_t bottom = std::min(rect.bottom, top + std::int32_t(bandsPerReport * 8));
                data.clear();
                const GP::Rect part{rect.left + std::int32_t(left), top, rect.left + std::int32_t(left + w), bottom};
                // The header counts x and width in pixels, but y and height in bands of 8 rows.
                if (!encodeMonoColumns(picture, 0, part, data)
                    || !sendOutputReport(std::uint32_t(part.left), std::uint32_t(top / 8), w,
                                         std::uint32_t((bottom - top) / 8), data.data(), std::uint32_t(data.size())))
                    return false;
            }
        }
        return true;
    }
    if (format == kMonoRows) {
        // Here a byte holds 8 pixels of a row, so the left and right edges are rounded instead,
        // and the header counts x and width in bytes.
        rect.left -= rect.left % 8;
        rect.right = (rect.right + 7) / 8 * 8;
        const auto widthBytes = std::uint32_t(rect.width() / 8);
        const std::uint32_t chunk = chunkSize(widthBytes, 1, limit);
        const std::uint32_t rowsPerReport = limit / chunk;
        for (std::uint32_t left = 0; left < widthBytes; left += chunk) {
            const std::uint32_t w = std::min(chunk, widthBytes - left);
            for (std::int32_t top = rect.top; top < rect.bottom; top += std::int32_t(rowsPerReport)) {
                const std::int32_t bottom = std::min(rect.bottom, top + std::int32_t(rowsPerReport));
                data.clear();
                const std::int32_t x = rect.left + std::int32_t(left * 8);
                const GP::Rect part{x, top, x + std::int32_t(w * 8), bottom};
                if (!encodeMonoRows(picture, 0, part, data)
                    || !sendOutputReport(std::uint32_t(x / 8), std::uint32_t(top), w, std::uint32_t(bottom - top),
                                         data.data(), std::uint32_t(data.size())))
                    return false;
            }
        }
        return true;
    }
    if (format < kXRGB8 || format > kBGR565)
        return false;
    alignRect(rect, format);
    // Alignment can push the rectangle past the screen edge, so it is clipped once more.
    rect = rect.getIntersection(screen);
    unsigned bytesPerPixel = 0, pixelsPerUnit = 0;
    bool hasAlpha = false;
    formatLayout(format, bytesPerPixel, pixelsPerUnit, hasAlpha);
    const auto width = std::uint32_t(rect.width());
    const std::uint32_t chunk = chunkSize(width, bytesPerPixel, limit);
    if (chunk == 0)
        return false;
    // Strips are sent one after the other from left to right, each from top to bottom. 25 pixels
    // of 2 bytes make 50-byte rows, five to a report of 256.
    const std::uint32_t rowsPerReport = limit / (chunk * bytesPerPixel);
    for (std::uint32_t left = 0; left < width; left += chunk) {
        const std::uint32_t w = std::min(chunk, width - left);
        for (std::int32_t top = rect.top; top < rect.bottom; top += std::int32_t(rowsPerReport)) {
            const std::int32_t bottom = std::min(rect.bottom, top + std::int32_t(rowsPerReport));
            data.assign(std::size_t(w) * std::uint32_t(bottom - top) * bytesPerPixel, 0);
            std::uint8_t* out = data.data();
            const std::int32_t x0 = rect.left + std::int32_t(left);
            for (std::int32_t y = top; y < bottom; ++y)
                for (std::int32_t x = x0; x < x0 + std::int32_t(w); ++x)
                    convertPixel(picture.getPixel(x + picture.originX(), y + picture.originY()), format, out);
            if (!sendOutputReport(std::uint32_t(x0), std::uint32_t(top), w, std::uint32_t(bottom - top), data.data(),
                                  std::uint32_t(data.size())))
                return false;
        }
    }
    return true;
}

bool GenericHID::sendRawRegion(std::uint8_t const* data, std::uint32_t length, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height)
{
    if (!hidDevice_ || payloadLimit_ == 0 || width == 0 || height == 0 || length == 0)
        return false;
    const std::uint32_t limit = payloadLimit_;
    outputReport_.resize(kHeaderSize - 1 + limit);
    // A row is a unit of the report's height, which may be a band of 8 pixel rows. Bytes left over
    // by the division are not sent.
    const std::uint32_t rowBytes = length / height;
    std::lock_guard lock(hidDevice_->osMutex());
    if (rowBytes != 0 && rowBytes <= limit) {
        const std::uint32_t rowsPerReport = limit / rowBytes;
        for (std::uint32_t row = 0; row < height; row += rowsPerReport) {
            const std::uint32_t rows = std::min(rowsPerReport, height - row);
            if (!sendOutputReport(x, y + row, width, rows, data + std::size_t(row) * rowBytes, rows * rowBytes))
                return false;
        }
        return true;
    }
    // Rows too long for one report: columns of all rows, where the format
    // has whole bytes per column.
    const std::uint32_t columnBytes = length / width;
    // For 200 x 3 pixels in 1200 bytes, a row has 400 bytes and does not fit in 256. A column of
    // all rows has 6 bytes, 2 from each row, so 42 columns go into a report and the fifth report
    // carries the last 32.
    const std::uint32_t bytesPerColumnInRow = rowBytes / width;
    // Mono formats pack several pixels into a byte and cannot be cut this way. Data shorter than
    // one byte a row also ends here.
    if (featureReport_.byte(5) <= kMonoRows || columnBytes == 0 || columnBytes > limit || bytesPerColumnInRow == 0)
        return false;
    const std::uint32_t columnsPerReport = limit / columnBytes;
    std::vector<std::uint8_t> piece;
    for (std::uint32_t column = 0; column < width; column += columnsPerReport) {
        const std::uint32_t columns = std::min(columnsPerReport, width - column);
        piece.clear();
        for (std::uint32_t row = 0; row < height; ++row) {
            // The columns of a piece are not contiguous in the source, so each row's part is
            // gathered in turn.
            std::uint8_t const* from = data + std::size_t(row) * rowBytes + std::size_t(column) * bytesPerColumnInRow;
            piece.insert(piece.end(), from, from + std::size_t(columns) * bytesPerColumnInRow);
        }
        if (!sendOutputReport(x + column, y, columns, height, piece.data(), std::uint32_t(piece.size())))
            return false;
    }
    return true;
}

void GenericHID::disconnect()
{
    // Only the owner closes the device; a display that borrowed it just forgets the pointer. The
    // fallback is dropped too and must be set again before another `connect` can use it.
    if (ownedBulkDevice_)
        ownedBulkDevice_->disconnect();
    ownedBulkDevice_.reset();
    bulkDevice_ = nullptr;
    bulkBuffer_.clear();
    bulkBuffer_.shrink_to_fit();
    fallback_ = nullptr;
}

}  // namespace VQ::Kestrel2::Display
