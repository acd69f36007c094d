#include "gp/memory/regular_allocator.hpp"

#include <cstdlib>

namespace VQ::GP::DETAIL {

void* TUMFRegularAllocator::allocatePacket(std::size_t size)
{
    return std::malloc(size);
}

void TUMFRegularAllocator::deallocatePacket(void* packet)
{
    std::free(packet);
}

}  // namespace VQ::GP::DETAIL
