// Reads a picture's streamed properties (alpha, frame layout and count,
// flags, the further values) from the input, then puts frames of a small
// picture with those properties onto another, frame index and source
// rectangle also from the input. What was read must stream back the same;
// every sanitizer report is a finding.

#include "gp/storage/memory_storage.hpp"
#include "gp/stream/memory_stream.hpp"
#include "gp/stream/stream.hpp"
#include "uia/picture.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using VQ::GP::IStorage;
using VQ::UIA::Picture;
using VQ::UIA::PictureProperties;

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

bool sameProperties(PictureProperties const& a, PictureProperties const& b)
{
    return a.alpha() == b.alpha() && a.frameLayout() == b.frameLayout() && a.frameCount() == b.frameCount()
           && a.flags() == b.flags() && a.value(0) == b.value(0) && a.value(1) == b.value(1)
           && a.value(2) == b.value(2) && a.value(3) == b.value(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size > 4096)
        return -1;
    VQ::GP::MemoryStorage storage(const_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(size),
                                  IStorage::eModeRead);
    VQ::GP::Stream stream(&storage);
    stream.setByteOrder(size % 2 == 0 ? 1 : 2);

    Picture source;
    if (!source.setSize(12, 9, true))
        return 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            source.setPixel(x, y, 0x80000000u | std::uint32_t(x * 20) << 16 | std::uint32_t(y * 25));
    source.read(stream);

    VQ::GP::MemoryStream copy(VQ::GP::GrowableBuffer{64, 64});
    source.write(copy);
    copy.memoryStorage().seek64(0, IStorage::eOriginBegin);
    PictureProperties reread;
    reread.read(copy);
    check(sameProperties(source, reread));

    Picture target;
    if (!target.setSize(16, 16, true))
        return 0;
    target.clear(0xFF102030);
    // A read past the end gives 0: the puts stop with the input, at most 64.
    for (int put = 0; put < 64 && storage.tell64() < std::int64_t(size); ++put) {
        const std::int32_t x = stream.readInt32() % 40;
        const std::int32_t y = stream.readInt32() % 40;
        const std::int32_t frame = stream.readInt32();
        const VQ::GP::Rect part{stream.readInt32(), stream.readInt32(), stream.readInt32(), stream.readInt32()};
        target.putPicture(x, y, source, frame, stream.readBool() ? &part : nullptr);
    }
    return 0;
}
