#pragma once

#include <cstdint>

namespace VQ::GP {
class IStorage;
class Stream;
}  // namespace VQ::GP

namespace VQ::UIA {
class Picture;
}

// The picture file readers behind Picture::load and Picture::loadBMP. Each
// reads from the storage's position; a reader that fails after resizing the
// picture leaves it resized.
namespace VQ::UIA::DETAIL {

bool loadPng(Picture& picture, GP::IStorage& storage, bool detectAlpha);
bool loadJpeg(Picture& picture, GP::IStorage& storage, bool detectAlpha);
bool loadTarga(Picture& picture, GP::Stream& stream, bool detectAlpha);
bool loadBmp(Picture& picture, GP::Stream& stream);

// True when a pixel of the picture has alpha below 0xFF.
bool hasTranslucentPixel(const Picture& picture);

}  // namespace VQ::UIA::DETAIL
