/*
 * Offers the stream to the PNG, JPEG and Targa loaders in turn until one accepts it; BMP data has
 * its own entry point.
 */
#include "gp/storage/istorage.hpp"
#include "gp/stream/stream.hpp"
#include "uia/loaders/loaders.hpp"
#include "uia/picture.hpp"

#include <algorithm>

namespace VQ::UIA {

bool Picture::load(GP::Stream& stream, int, bool detectAlpha)
{
    GP::IStorage* storage = stream.storage();
    if (!storage)
        return false;
    const int64_t start = storage->tell64();
    if (DETAIL::loadPng(*this, *storage, detectAlpha))
        return true;
    // A loader that gave up may have moved the read position, so the next one starts again where
    // the picture began, which need not be offset 0.
    storage->seek64(start, GP::IStorage::eOriginBegin);
    if (DETAIL::loadJpeg(*this, *storage, detectAlpha))
        return true;
    storage->seek64(start, GP::IStorage::eOriginBegin);
    return DETAIL::loadTarga(*this, stream, detectAlpha);
}

bool Picture::loadBMP(GP::Stream& stream)
{
    return DETAIL::loadBmp(*this, stream);
}

namespace DETAIL {

bool hasTranslucentPixel(const Picture& picture)
{
    const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    return std::any_of(picture.pixels(), picture.pixels() + count, [](uint32_t pixel) { return pixel >> 24 != 0xFF; });
}

}  // namespace DETAIL
}  // namespace VQ::UIA
