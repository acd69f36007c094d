/*
 * Turns pictures and texts into encoded bytes paired with their SHA-256 digest, the two things a
 * test hands over when it adds an asset. The picture and text builders only produce bytes; both
 * end in asset_of, so a checksum always belongs to its bytes.
 */
#pragma once

#include "board/files/file_helpers.hpp"
#include "display/assets/asset_cache.hpp"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// Pictures encoded by Qt as the host sends them, with their checksums.
namespace vq::odr::renderer::testing {

struct encoded_asset {
    std::vector<std::byte> bytes;
    AssetCache::checksum_type checksum{};

    // Views this object's own checksum, so the asset must outlive the span.
    std::span<const std::byte, 32> sum() const { return std::span<const std::byte, 32>(checksum); }
};

inline encoded_asset asset_of(std::vector<std::byte> bytes)
{
    // The parameter is moved from here, so the digest below has to read asset.bytes.
    encoded_asset asset{.bytes = std::move(bytes), .checksum = {}};
    const auto digest = stm32mp1::sha256(asset.bytes.data(), asset.bytes.size());
    std::memcpy(asset.checksum.data(), digest.data(), digest.size());
    return asset;
}

// A picture of one colour in `format` ("PNG", "JPG").
inline encoded_asset picture_asset(QColor colour, int width = 16, int height = 16, const char* format = "PNG")
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    const auto* data = reinterpret_cast<const std::byte*>(encoded.constData());
    return asset_of(std::vector<std::byte>(data, data + encoded.size()));
}

// The checksum matches whatever the text is, so "garbage" makes an asset that is intact but cannot
// be decoded.
inline encoded_asset text_asset(const std::string& text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return asset_of(std::vector<std::byte>(data, data + text.size()));
}

}  // namespace vq::odr::renderer::testing
