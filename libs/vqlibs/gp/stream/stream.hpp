#pragma once

#include "gp/storage/istorage.hpp"

#include <cstddef>
#include <cstdint>

namespace VQ::GP {

// Typed reads and writes through a storage (not owned). Byte order 1 is the
// native order; any other value byte-swaps multi-byte values. Transfers
// report nothing: a failed one shows in the storage's state, and bytes a
// short read did not deliver read as 0.
class Stream {
public:
    explicit Stream(IStorage* storage = nullptr) : m_storage(storage) {}
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    IStorage* storage() const { return m_storage; }
    int byteOrder() const { return m_byteOrder; }
    void setByteOrder(int byteOrder) { m_byteOrder = byteOrder; }

    uint8_t readUInt8();
    int8_t readInt8();
    bool readBool();
    uint16_t readUInt16();
    int32_t readInt32();
    uint32_t readUInt32();

    // Each returns what the storage's write returned.
    std::size_t writeUInt8(uint8_t value);
    std::size_t writeInt32(int32_t value);
    std::size_t writeUInt32(uint32_t value);

protected:
    // Points the typed operations at `storage`.
    void attachStorage(IStorage* storage) { m_storage = storage; }

private:
    void readBytes(void* dst, std::size_t len);
    std::size_t writeBytes(const void* src, std::size_t len);

    IStorage* m_storage;
    int m_byteOrder = 1;
};

}  // namespace VQ::GP
