#include "dfutool/image/firmware_image.hpp"

#include "toolcli/open_failure.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>

#ifndef VQ_USB_VENDOR_ID
#error "VQ_USB_VENDOR_ID (the maker's USB vendor id) must be set by the build"
#endif

namespace dfutool {
namespace {

// What readFile reserves beyond the file's size.
constexpr std::uint32_t kReadSlack = 64;
// The largest file whose record still has a 32-bit capacity with slack.
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFULL - kReadSlack;

struct FormatInfo {
    const char* name;
    const char* extension;
};

FormatInfo formatInfo(std::uint32_t format)
{
    switch (format) {
    case FirmwareImage::eFormatBIN:
        return {"BIN", ".bin"};
    case FirmwareImage::eFormatDFU:
        return {"DFU", ".dfu"};
    case FirmwareImage::eFormatFPGA:
        return {"FPGA", ".fpga"};
    case FirmwareImage::eFormatPIC:
        return {"PIC", ".pic"};
    case FirmwareImage::eFormatSF2R:
        return {"SF2R", ".sf2r"};
    case FirmwareImage::eFormatIMG:
        return {"IMG", ".img"};
    default:
        return {"?unknown?", ".unknown"};
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The size of a regular file; nothing, with the reason on standard error,
// when it is no regular file or cannot be measured by seeking to its end.
std::optional<std::uint64_t> fileSize(std::FILE* file, const std::string& path)
{
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool folder = S_ISDIR(status.st_mode);
        std::cerr << "-> ERROR: '" << path << (folder ? "' is a folder." : "' is not a regular file.") << std::endl;
        return std::nullopt;
    }
    off_t end = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        end = ftello(file);
    if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        std::cerr << "-> ERROR: failed to read '" << path << "'." << std::endl;
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(end);
}

}  // namespace

const std::uint16_t FirmwareImage::kMakerVendorId = VQ_USB_VENDOR_ID;

FirmwareImage::FirmwareImage(std::uint32_t capacity, std::uint32_t format) : format(format), vendorId(kMakerVendorId)
{
    setCapacity(std::max(capacity, kMinimumCapacity));
}

std::unique_ptr<FirmwareImage> FirmwareImage::create(std::uint32_t size, std::uint32_t format)
{
    return std::unique_ptr<FirmwareImage>(new FirmwareImage(size, format));
}

bool FirmwareImage::readFile(const std::string& path, std::unique_ptr<FirmwareImage>& record, std::uint32_t format)
{
    if (record)
        record->m_length = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        std::cerr << toolcli::failedToOpen(path, errno) << std::endl;
        return false;
    }
    const auto size = fileSize(file.get(), path);
    if (!size)
        return false;
    if (*size == 0) {
        std::cerr << "-> ERROR: '" << path << "' is empty." << std::endl;
        return false;
    }
    if (*size > kMaxFileSize) {
        std::cerr << "-> ERROR: '" << path << "' is too large." << std::endl;
        return false;
    }
    const auto length = static_cast<std::uint32_t>(*size);
    if (!record || record->m_capacity < length)
        record = create(length + kReadSlack, format);
    else if (record->m_capacity < length + kReadSlack)
        record->setCapacity(length + kReadSlack);
    // 0 asks for the format of the suffix, so a format kept from an earlier
    // file must not stay.
    record->format = format;

    // A short read is an I/O error: a partial image must never pass as whole.
    if (std::fread(record->data(), 1, length, file.get()) != length) {
        std::cerr << "-> ERROR: failed to read '" << path << "'." << std::endl;
        return false;
    }
    record->m_length = length;
    if (!record->hasSuffix())
        record->parseSuffix();
    return true;
}

void FirmwareImage::formatName(std::ostream& out, std::uint32_t format)
{
    out << formatInfo(format).name;
}

const char* FirmwareImage::formatExtension(std::uint32_t format)
{
    return formatInfo(format).extension;
}

bool FirmwareImage::parseSuffix()
{
    if (m_length <= kSuffixSize)
        return false;
    const auto fields = readSuffix(data() + m_length - kSuffixSize);
    if (!fields)
        return false;
    format = fields->format;
    version = fields->version;
    productId = fields->productId;
    vendorId = fields->vendorId;
    return true;
}

std::uint32_t FirmwareImage::checksum() const
{
    if (!hasSuffix() || m_length < kSuffixChecksumOffset + 8)
        return 0;
    return imageChecksum(data(), m_length - 4);
}

bool FirmwareImage::checksumMatches() const
{
    if (!hasSuffix() || m_length < kSuffixSize)
        return false;
    const std::uint8_t* stored = data() + m_length - 4;
    const std::uint32_t value = std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16
                                | std::uint32_t{stored[2]} << 8 | stored[3];
    return value == imageChecksum(data(), m_length - 4);
}

bool FirmwareImage::storedChecksum(std::uint8_t (&out)[kSuffixSize]) const
{
    if (m_length < kSuffixSize)
        return false;
    const std::uint8_t* suffix = data() + m_length - kSuffixSize;
    std::reverse_copy(suffix, suffix + kSuffixSize, out);
    const auto fields = readSuffix(suffix);
    return fields && fields->format == eFormatDFU;
}

bool FirmwareImage::addSuffix(std::uint32_t newFormat)
{
    if (!isSuffixFormat(newFormat))
        return false;
    if (hasSuffix() && m_length <= kSuffixSize)
        return false;
    const std::uint32_t imageLength = hasSuffix() ? m_length - kSuffixSize : m_length;
    if (imageLength > m_capacity)
        setCapacity(imageLength);
    writeSuffix(data(), imageLength, {newFormat, version, productId, vendorId});
    format = newFormat;
    m_length = imageLength + kSuffixSize;
    return true;
}

bool FirmwareImage::dropSuffix()
{
    if (!hasSuffix() || m_length <= kSuffixSize)
        return false;
    m_length -= kSuffixSize;
    format = eFormatBIN;
    return true;
}

void FirmwareImage::reserve(std::uint32_t size)
{
    if (size == 0)
        size = m_capacity > 0xFFFFFFFFU / 2 ? 0xFFFFFFFFU : m_capacity * 2;
    if (m_length > size || m_capacity >= size)
        return;
    setCapacity(std::max(size, kMinimumCapacity));
}

void FirmwareImage::resize(std::uint32_t length)
{
    if (length > m_capacity)
        setCapacity(length);
    if (length > m_length)
        std::fill(data() + m_length, data() + length, std::uint8_t{0});
    m_length = length;
}

bool FirmwareImage::writeFile(std::FILE* file) const
{
    return m_length > 0 && std::fwrite(data(), 1, m_length, file) == m_length;
}

void FirmwareImage::setCapacity(std::uint32_t capacity)
{
    m_capacity = capacity;
    m_data.resize(std::size_t{capacity} + kSuffixSize);
}

}  // namespace dfutool
