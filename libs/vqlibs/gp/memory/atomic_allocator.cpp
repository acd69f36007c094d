#include "gp/memory/atomic_allocator.hpp"

#include <algorithm>
#include <cstdlib>

namespace VQ::GP::Atomic {

RegularAllocator::RegularAllocator(std::size_t packetSize, bool ownsPackets)
    : m_ownsPackets(ownsPackets), m_packetSize(std::max(packetSize, sizeof(Packet))), m_head(Head{nullptr, 0})
{
}

RegularAllocator::~RegularAllocator()
{
    if (!m_ownsPackets)
        return;
    while (Packet* packet = pop())
        std::free(packet);
}

RegularAllocator::Packet* RegularAllocator::pop()
{
    Head head = m_head.load();
    while (head.first && !m_head.compare_exchange_weak(head, Head{head.first->next, head.counter + 1})) {
    }
    return head.first;
}

void* RegularAllocator::allocatePacket()
{
    if (Packet* packet = pop())
        return packet;
    return std::malloc(m_packetSize);
}

void RegularAllocator::deallocatePacket(void* packet)
{
    if (!packet)
        return;
    auto* returned = static_cast<Packet*>(packet);
    Head head = m_head.load();
    do {
        returned->next = head.first;
    } while (!m_head.compare_exchange_weak(head, Head{returned, head.counter + 1}));
}

}  // namespace VQ::GP::Atomic
