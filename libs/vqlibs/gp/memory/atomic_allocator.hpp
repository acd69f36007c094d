#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace VQ::GP::Atomic {

// A lock-free free list of equally sized packets. Packets come from malloc
// when the list is empty and go back onto the list when deallocated; an
// allocator that owns its packets frees the listed ones when destroyed.
class RegularAllocator {
public:
    // `packetSize` is raised to hold at least one pointer.
    explicit RegularAllocator(std::size_t packetSize, bool ownsPackets = true);
    virtual ~RegularAllocator();
    RegularAllocator(const RegularAllocator&) = delete;
    RegularAllocator& operator=(const RegularAllocator&) = delete;

    // A packet from the list, or a new one; null when the heap is exhausted.
    void* allocatePacket();
    // Puts a packet onto the list (null is ignored).
    void deallocatePacket(void* packet);

    std::size_t packetSize() const { return m_packetSize; }
    bool ownsPackets() const { return m_ownsPackets; }

private:
    struct Packet {
        Packet* next;
    };
    // The first free packet and a counter bumped on every change, so that a
    // compare-and-swap never mistakes a recycled packet for an unchanged
    // list. Pointer and counter share one atomic word: 32 + 32 bits on a
    // 32-bit target, 64 + 64 bits on a 64-bit host.
    struct Head {
        Packet* first;
        uintptr_t counter;
    };

    Packet* pop();

    bool m_ownsPackets;
    std::size_t m_packetSize;
    std::atomic<Head> m_head;
};

}  // namespace VQ::GP::Atomic
