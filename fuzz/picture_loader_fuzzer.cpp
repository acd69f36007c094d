// Feeds arbitrary bytes to the picture readers: the general loader (PNG,
// JPEG with its colour management, Targa) and the Windows bitmap reader,
// then draws every picture that loads onto a small target through each
// putPicture rule. A reader may refuse the input; anything it reads or
// writes outside its buffers, and every sanitizer report, is a finding.

#include "gp/storage/memory_storage.hpp"
#include "gp/stream/stream.hpp"
#include "uia/picture.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using VQ::GP::IStorage;
using VQ::UIA::Picture;

void drawOntoTarget(Picture& source)
{
    Picture target;
    if (!target.setSize(16, 16, true))
        return;
    target.clear(0x80402010);
    const VQ::GP::Rect part{-3, 2, 9, 40};
    target.putPicture(-2, 3, source, 0, nullptr);
    source.setAlpha(true);
    target.putPicture(5, -1, source, 0, &part);
    source.setFrameCount(3);
    target.setOpaqueTarget(true);
    target.putPicture(1, 1, source, 2, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return -1;
    VQ::GP::MemoryStorage storage(const_cast<uint8_t*>(data), static_cast<uint32_t>(size), IStorage::eModeRead);
    VQ::GP::Stream stream(&storage);
    // Both byte orders of the stream's typed reads get their turn.
    stream.setByteOrder(size % 2 == 0 ? 1 : 2);

    Picture loaded;
    if (loaded.load(stream, 0, true))
        drawOntoTarget(loaded);

    storage.seek64(0, IStorage::eOriginBegin);
    Picture bitmap;
    if (bitmap.loadBMP(stream))
        drawOntoTarget(bitmap);
    return 0;
}
