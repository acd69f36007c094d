#pragma once

#include "gp/storage/resource_storage.hpp"
#include "gp/stream/stream.hpp"

namespace VQ::GP {

// A read-only stream over a copy of resource bytes.
class ResourceStream : public Stream {
public:
    ResourceStream(const void* data, uint32_t size) : Stream(&m_resourceStorage), m_resourceStorage(data, size) {}

private:
    ResourceStorage m_resourceStorage;
};

}  // namespace VQ::GP
