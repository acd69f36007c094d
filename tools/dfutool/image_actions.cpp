// Writing firmware image files to a device, reading them back, and showing a
// file's suffix.

#include "dfutool/actions.hpp"
#include "dfutool/flash_id.hpp"
#include "dfutool/image/replacing_file.hpp"
#include "toolcli/open_failure.hpp"
#include "toolcli/progress_line.hpp"

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace dfutool {

namespace {

using VQ::Kestrel2::DFUDevice;
namespace DFU = VQ::Kestrel2::DFU;

constexpr std::uint8_t kVendorDeviceIn = 0xC0;
constexpr std::uint8_t kFlashIdRequest = 0xB3;
constexpr std::uint16_t kFlashByteIndex = 2;

std::uint16_t applicationProductId(std::uint16_t productId)
{
    return static_cast<std::uint16_t>(productId & 0xFFF0);
}

std::string formatName(std::uint32_t format)
{
    std::ostringstream name;
    FirmwareImage::formatName(name, format);
    return name.str();
}

void printIds(char const* label, std::uint16_t vendorId, std::uint16_t productId)
{
    char line[48];
    std::snprintf(line, sizeof line, "%sVID 0x%04x PID 0x%04x", label, vendorId, productId);
    std::cerr << line << std::endl;
}

// The file is meant for this device: the same vendor id, and its product id
// is the device's application id.
bool suitsDevice(FirmwareImage const& image, DFUDevice const& device, std::string const& kind)
{
    auto const& info = device.getUSBDeviceInfo();
    if (image.vendorId == info.vendorId && image.productId == applicationProductId(info.productId))
        return true;
    std::cerr << "ERROR: this " << kind << " file is not suitable for this device!" << std::endl;
    printIds("  File:   ", image.vendorId, image.productId);
    printIds("  Device: ", info.vendorId, applicationProductId(info.productId));
    return false;
}

bool fitsFlash(FirmwareImage const& image, DFUDevice& device)
{
    std::uint8_t flashByte = 0;
    VQ::Kestrel2::USBDevice::Request request{kVendorDeviceIn, kFlashIdRequest, 0, kFlashByteIndex, 1, &flashByte, 0};
    device.controlTransfer(request, 0);  // a device without it leaves the byte 0
    if (isFlashIdCompatible(image.version, device.getUSBDeviceInfo(), device.getFlashId(), flashByte))
        return true;
    std::cerr << "ERROR: this DFU file is not compatible with this device (Flash ID mismatch)!\n"
              << "  You might need an updated version of this tool!" << std::endl;
    return false;
}

// Runs a write with its progress line on a terminal; the line is ended
// before the write's result is printed.
bool withProgress(DFUDevice& device, std::function<bool()> const& write)
{
    toolcli::ProgressLine line;
    device.setProgressFunction([&line](std::uint64_t written, std::uint64_t total) { line.update(written, total); });
    const bool written = write();
    device.setProgressFunction(nullptr);
    line.finish();
    return written;
}

bool ensureDFUMode(DFUDevice& device)
{
    return device.getMode() == DFUDevice::eModeDFU || enterDFUMode(device);
}

// After a single write, the device goes back to application mode.
bool finishWrite(DFUDevice& device, bool inBatch)
{
    if (inBatch || device.getMode() != DFUDevice::eModeDFU)
        return true;
    std::cerr << "-> Rebooting device." << std::endl;
    return device.returnToAPPMode();
}

bool writeDFU(DFUDevice& device, Options const& options, FirmwareImage const& image, bool inBatch)
{
    if (!options.force) {
        if (image.format != FirmwareImage::eFormatDFU) {
            std::cerr << "ERROR: not a valid DFU file!" << std::endl;
            return false;
        }
        if (!suitsDevice(image, device, "DFU") || !fitsFlash(image, device))
            return false;
    }
    if (!ensureDFUMode(device))
        return false;
    std::cerr << "Writing firmware image '" << options.path << "' to device ..." << std::endl;
    // A raw file forced with -f goes out whole.
    const std::uint32_t length =
        image.length() - (image.format == FirmwareImage::eFormatDFU ? std::uint32_t(kSuffixSize) : 0);
    DFU::GetStatus status;
    const bool written = withProgress(device, [&] { return device.writeImage(image.data(), length, status); });
    if (written) {
        std::cerr << "-> done." << std::endl;
    } else {
        std::cerr << "-> ERROR:" << std::endl;
        printDFUStatus(std::cerr, status);  // with the write's other lines
        device.sendDFUAbort();
    }
    return finishWrite(device, inBatch) && written;
}

bool writeCustom(DFUDevice& device, Options const& options, FirmwareImage const& image, bool inBatch)
{
    const std::string name = formatName(options.format);
    if (!options.force && !suitsDevice(image, device, name))
        return false;
    if (!ensureDFUMode(device))
        return false;
    std::cerr << "Writing " << name << " image '" << options.path << "' to device ..." << std::endl;
    const std::uint32_t length = image.length() - std::uint32_t(kSuffixSize);
    const bool written = withProgress(device, [&] {
        return options.format == FirmwareImage::eFormatSF2R
                   ? device.writeSF2RImage(image.data(), length)
                   : device.writeVendorImage(image.data(), length, options.imageIndex);
    });
    if (written) {
        std::cerr << "-> done." << std::endl;
    } else {
        std::cerr << "-> ERROR: cannot write data to device" << std::endl;
        device.sendDFUAbort();
    }
    return finishWrite(device, inBatch) && written;
}

// Reads the image from the device into a file of `format`; the file is
// replaced only when everything succeeded.
bool readInto(DFUDevice& device, Options const& options, bool inBatch, std::uint16_t version,
              std::function<bool(std::vector<std::uint8_t>&)> const& read)
{
    bool succeeded = false;
    const auto outcome = replaceFile(options.path, [&](std::FILE* file) {
        if (!ensureDFUMode(device))
            return false;
        std::vector<std::uint8_t> data;
        if (!read(data)) {
            std::cerr << (data.empty() ? "-> Error: device doesn't deliver any data!" : "-> Data read error!")
                      << std::endl;
            return false;
        }
        auto const& info = device.getUSBDeviceInfo();
        auto image = FirmwareImage::create(static_cast<std::uint32_t>(data.size()), FirmwareImage::eFormatBIN);
        image->resize(static_cast<std::uint32_t>(data.size()));
        std::copy(data.begin(), data.end(), image->data());
        image->vendorId = info.vendorId;
        image->productId = applicationProductId(info.productId);
        image->version = version;
        if (!image->addSuffix(options.format) || !image->writeFile(file))
            return false;
        std::cerr << "-> Completed (" << data.size() << " bytes)." << std::endl;
        succeeded = true;
        return true;
    });
    if (outcome.result == ReplaceResult::eCannotCreate)
        std::cerr << toolcli::failedToOpen(options.path, outcome.error) << std::endl;
    else if (outcome.result == ReplaceResult::eCannotWrite && succeeded)
        std::cerr << "-> ERROR: failed to write '" << options.path << "'." << std::endl;
    const bool returned = inBatch || device.returnToAPPMode();
    return outcome.result == ReplaceResult::eReplaced && returned;
}

}  // namespace

bool writeFirmware(DFUDevice& device, Options const& options, bool inBatch)
{
    const bool custom = options.format != FirmwareImage::eFormatDFU;
    std::unique_ptr<FirmwareImage> image;
    if (!FirmwareImage::readFile(options.path, image, custom ? std::uint32_t(FirmwareImage::eFormatBIN) : 0u))
        return false;
    if (custom && image->format != options.format) {
        std::cerr << "ERROR: cannot write " << formatName(image->format) << " files in " << formatName(options.format)
                  << " custom mode!" << std::endl;
        return false;
    }
    if (image->hasSuffix() && !image->checksumMatches()) {
        std::cerr << "ERROR: invalid CRC checksum, file corrupted!" << std::endl;
        return false;
    }
    return custom ? writeCustom(device, options, *image, inBatch) : writeDFU(device, options, *image, inBatch);
}

bool readFirmware(DFUDevice& device, Options const& options, bool inBatch)
{
    if (options.format == FirmwareImage::eFormatDFU) {
        std::uint8_t mode = 0, attributes = 0;
        std::uint16_t detachTimeout = 0, transferSize = 0;
        device.getDFUInfo(mode, attributes, detachTimeout, transferSize);
        if (!(attributes & DFUDevice::eCanUpload)) {
            std::cerr << "-> ERROR: device does not support to read firmware images." << std::endl;
            return false;
        }
        return readInto(device, options, inBatch, device.getUSBDeviceInfo().version, [&](std::vector<std::uint8_t>& data) {
            std::cerr << "Reading firmware image from device into '" << options.path << "'..." << std::endl;
            DFU::GetStatus status;
            return device.readImage(data, status);
        });
    }
    return readInto(device, options, inBatch, 0, [&](std::vector<std::uint8_t>& data) {
        std::cerr << "Reading " << formatName(options.format) << " image from device into '" << options.path
                  << "'..." << std::endl;
        return options.format == FirmwareImage::eFormatSF2R ? device.readSF2RImage(data)
                                                            : device.readVendorImage(data, options.imageIndex);
    });
}

bool showImageInfo(Options const& options)
{
    std::unique_ptr<FirmwareImage> image;
    if (!FirmwareImage::readFile(options.path, image, FirmwareImage::eFormatBIN))
        return false;
    if (!image->hasSuffix()) {
        std::cerr << "ERROR: not a valid DFU file!" << std::endl;
        return false;
    }
    char ids[48];
    std::snprintf(ids, sizeof ids, "VID:     0x%04x\nPID:     0x%04x\n", image->vendorId, image->productId);
    std::cout << ids << "Version: ";
    printVersion(std::cout, image->version);
    std::cout << "\nFormat:  " << formatName(image->format) << "\n"
              << "Length:  " << image->length() - kSuffixSize << "\n";
    const bool intact = image->checksumMatches();
    std::cout << (intact ? "CRC check succeeded." : "CRC ERROR!") << std::endl;
    return intact;
}

}  // namespace dfutool
