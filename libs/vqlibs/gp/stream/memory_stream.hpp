#pragma once

#include "gp/storage/memory_storage.hpp"
#include "gp/stream/stream.hpp"

#include <utility>

namespace VQ::GP {

// An owned buffer that grows as MemoryStorage describes.
struct GrowableBuffer {
    uint32_t initialSize = 0;
    uint32_t growStep = 0;
    float growFactor = 1.0f;
};

// The caller's buffer of fixed size, which must outlive the stream.
struct FixedBuffer {
    void* data = nullptr;
    uint32_t size = 0;
    int mode = IStorage::eModeRead;
};

// A stream of kind T over a memory storage it holds; `args` construct the T
// part. The memory storage goes before the T part.
template <class T>
class MemoryStreamBase : public T {
public:
    template <class... TArgs>
    explicit MemoryStreamBase(const GrowableBuffer& buffer, TArgs&&... args)
        : T(std::forward<TArgs>(args)...), m_memoryStorage(buffer.initialSize, buffer.growStep, buffer.growFactor)
    {
        this->attachStorage(&m_memoryStorage);
    }

    template <class... TArgs>
    explicit MemoryStreamBase(const FixedBuffer& buffer, TArgs&&... args)
        : T(std::forward<TArgs>(args)...), m_memoryStorage(buffer.data, buffer.size, buffer.mode)
    {
        this->attachStorage(&m_memoryStorage);
    }

    MemoryStorage& memoryStorage() { return m_memoryStorage; }

protected:
    MemoryStorage m_memoryStorage;
};

class MemoryStream : public MemoryStreamBase<Stream> {
public:
    using MemoryStreamBase::MemoryStreamBase;
    MemoryStream() : MemoryStreamBase(GrowableBuffer{}) {}
};

}  // namespace VQ::GP
