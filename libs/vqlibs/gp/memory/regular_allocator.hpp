#pragma once

#include <cstddef>

namespace VQ::GP {

namespace DETAIL {

// Hands out packets of memory; code that is given an allocator object calls
// it instead of the heap.
class RegularAllocatorBase {
public:
    virtual void* allocatePacket(std::size_t size) = 0;
    virtual void deallocatePacket(void* packet) = 0;
    virtual ~RegularAllocatorBase() = default;
};

// Packets from array new, returned with array delete.
class TURegularAllocatorWT : public RegularAllocatorBase {
public:
    void* allocatePacket(std::size_t size) override { return new unsigned char[size]; }
    void deallocatePacket(void* packet) override { delete[] static_cast<unsigned char*>(packet); }
};

class TURegularAllocator : public TURegularAllocatorWT {};

// Packets from malloc, returned with free.
class TUMFRegularAllocator : public RegularAllocatorBase {
public:
    void* allocatePacket(std::size_t size) override;
    void deallocatePacket(void* packet) override;
};

}  // namespace DETAIL

class RegularAllocator : public DETAIL::TURegularAllocator {};

namespace DA {
// The library's process-wide allocator is of this type (see gp/init.hpp).
class RegularAllocator : public DETAIL::TURegularAllocator {};
}  // namespace DA

}  // namespace VQ::GP
