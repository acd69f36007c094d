/*
 * Runs zlib's inflate and deflate between the caller's memory and a wrapped storage, using a fixed
 * buffer for the compressed side. `init` has to succeed before any transfer and creates only the
 * directions that the storage's mode allows. m_position counts uncompressed bytes and is shared by
 * both directions. Deflated data may stay inside zlib until the stream is finished by a null
 * write, a seek or the destructor, so the wrapped storage must outlive this object.
 */
#include "gp/storage/zlib_storage.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace VQ::GP {

struct ZLibStorage::Inflater {
    // Zeroed fields make zlib use its default allocators and start with no input.
    z_stream stream{};
    // Kept next to the stream because its input pointer refers into this buffer between reads.
    Bytef input[kBufferSize];
};

struct ZLibStorage::Deflater {
    z_stream stream{};
    Bytef output[kBufferSize];
};

namespace {
// zlib counts the bytes of a call in uInt, so longer requests are cut to this size.
constexpr std::size_t kMaxTransfer = std::numeric_limits<uInt>::max();
}  // namespace

ZLibStorage::ZLibStorage(int level) : m_level(std::clamp(level, 0, 9)) {}

ZLibStorage::~ZLibStorage()
{
    if (m_inflater) {
        if (m_inflatePending)
            read(nullptr, 0);
        // Deleting the struct would not free what zlib allocated for the stream, so it has to be
        // ended explicitly, and only after pending work is done.
        inflateEnd(&m_inflater->stream);
    }
    if (m_deflater) {
        if (m_deflatePending)
            write(nullptr, 0);
        deflateEnd(&m_deflater->stream);
    }
}

bool ZLibStorage::init(IStorage* storage, uint32_t expectedSize)
{
    m_position = 0;
    m_expectedSize = expectedSize;
    // Remembered so that `rewind` can return to the first compressed byte, which need not be at
    // offset 0 of the storage.
    m_startOffset = storage ? static_cast<uint32_t>(storage->tell()) : 0;
    m_mode = storage ? storage->mode() : eModeNone;

    bool ok = storage != nullptr;
    if (ok && isReadable()) {
        m_inflater.reset(new (std::nothrow) Inflater);
        ok = m_inflater && inflateInit(&m_inflater->stream) == Z_OK;
        // Dropped at once, so that the cleanup below does not end a stream that was never set up.
        if (!ok)
            m_inflater.reset();
    }
    if (ok && isWritable()) {
        m_deflater.reset(new (std::nothrow) Deflater);
        ok = m_deflater && deflateInit(&m_deflater->stream, m_level) == Z_OK;
        if (!ok)
            m_deflater.reset();
    }
    // Only the inflater can be live here: the deflater is set up last and is already gone if its
    // own setup failed.
    if (!ok) {
        if (m_inflater)
            inflateEnd(&m_inflater->stream);
        m_inflater.reset();
        m_deflater.reset();
        m_mode = eModeNone;
        m_state = eStateFailed;
        return false;
    }
    m_storage = storage;
    m_state = eStateGood;
    return true;
}

std::size_t ZLibStorage::read(void* dst, std::size_t len)
{
    if (!isUsable() || !m_storage || !m_inflater)
        return 0;
    // A null `dst` is meant to come with length 0, the drain request; an empty read into a real
    // buffer does nothing.
    if (dst != nullptr && len == 0)
        return 0;
    len = std::min(len, kMaxTransfer);

    z_stream& z = m_inflater->stream;
    // inflate wants an output pointer even when there is no room to fill.
    Bytef drain = 0;
    z.next_out = dst ? static_cast<Bytef*>(dst) : &drain;
    z.avail_out = static_cast<uInt>(len);
    // Z_FINISH tells zlib that the whole output fits in this one call, which holds only when the
    // first read asks for exactly the expected size.
    const int flush = m_expectedSize != 0 && m_expectedSize == len && m_position == 0 ? Z_FINISH : Z_NO_FLUSH;

    for (;;) {
        bool refilled = false;
        std::size_t received = 0;
        if (z.avail_in == 0) {
            received = m_storage->read(m_inflater->input, kBufferSize);
            z.next_in = m_inflater->input;
            z.avail_in = static_cast<uInt>(received);
            refilled = true;
        }
        const uInt inputBefore = z.avail_in;
        const int result = inflate(&z, flush);
        if (result == Z_OK) {
            // Even with the output full, the end of the stream may not have been seen yet, so the
            // inflate stays pending.
            m_inflatePending = true;
            if (z.avail_out == 0)
                break;
            continue;
        }
        // During a drain there is no output room, so Z_BUF_ERROR means that zlib has nothing left
        // to do, not that the data are bad.
        if (result == Z_STREAM_END || (result == Z_BUF_ERROR && len == 0)) {
            m_inflatePending = false;
            break;
        }
        // No progress: more input is needed, unless none can come.
        const bool stuck = refilled ? received == 0 : z.avail_in == inputBefore;
        if (result == Z_BUF_ERROR && z.avail_out > 0 && !stuck)
            continue;
        m_state = eStateFailed;
        return 0;
    }

    const std::size_t produced = len - z.avail_out;
    m_position += produced;
    return produced;
}

std::size_t ZLibStorage::write(const void* src, std::size_t len)
{
    if (!isUsable() || !m_storage || !m_deflater)
        return 0;
    if (src != nullptr && len == 0)
        return 0;
    len = std::min(len, kMaxTransfer);

    z_stream& z = m_deflater->stream;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(src));
    z.avail_in = static_cast<uInt>(len);
    // An empty write with a real pointer has already returned, so length 0 here is the finish
    // request. Finishing is final: the deflater is not reset, so all data must be written before
    // it.
    const bool finish = len == 0;
    do {
        z.next_out = m_deflater->output;
        z.avail_out = kBufferSize;
        const int result = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only says that a full output buffer left nothing more to do.
        const bool ok = result == Z_OK || (finish && result == Z_STREAM_END)
                        || (result == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out == kBufferSize);
        // This can be 0 after a small write, since zlib gathers input before it emits anything.
        const std::size_t produced = kBufferSize - z.avail_out;
        if (!ok || (produced != 0 && m_storage->write(m_deflater->output, produced) != produced)) {
            m_state = eStateFailed;
            return 0;
        }
    } while (z.avail_out == 0);

    // Input accepted without a finish leaves the stream incomplete; the flag makes `seek64` and
    // the destructor complete it.
    m_deflatePending = len > 0;
    m_position += len;
    return len;
}

int64_t ZLibStorage::tell64()
{
    return isOpen() ? static_cast<int64_t>(m_position) : -1;
}

void ZLibStorage::seek64(int64_t offset, int origin)
{
    // Pending work is settled first, because the emulated seek may move the stream or start it
    // again.
    if (m_inflatePending)
        read(nullptr, 0);
    if (m_deflatePending)
        write(nullptr, 0);
    EmulatedSeekingStorage::seek64(offset, origin);
}

void ZLibStorage::rewind()
{
    if (!m_inflater || !m_storage) {
        m_state = eStateFailed;
        return;
    }
    z_stream& z = m_inflater->stream;
    inflateReset(&z);
    z.next_in = nullptr;
    // Input left in the buffer belongs to a later place in the compressed data. Dropping it makes
    // the next read fetch from the start offset.
    z.avail_in = 0;
    z.next_out = nullptr;
    z.avail_out = 0;
    m_inflatePending = false;
    m_position = 0;
    m_storage->seek64(m_startOffset, eOriginBegin);
    m_state = m_storage->isUsable() ? eStateGood : eStateFailed;
}

}  // namespace VQ::GP
