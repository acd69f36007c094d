#include "gp/memory/atomic_allocator.hpp"
#include "gp/memory/regular_allocator.hpp"
#include "gp/memory/resource_tracker.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace VQ::GP {
namespace {

TEST(RegularAllocators, HandOutUsablePacketsAndAcceptNull)
{
    std::vector<std::unique_ptr<DETAIL::RegularAllocatorBase>> allocators;
    allocators.push_back(std::make_unique<DETAIL::TURegularAllocatorWT>());
    allocators.push_back(std::make_unique<RegularAllocator>());
    allocators.push_back(std::make_unique<DA::RegularAllocator>());
    allocators.push_back(std::make_unique<DETAIL::TUMFRegularAllocator>());
    for (auto& allocator : allocators) {
        void* packet = allocator->allocatePacket(64);
        ASSERT_NE(packet, nullptr);
        std::memset(packet, 0xA5, 64);
        allocator->deallocatePacket(packet);
        allocator->deallocatePacket(nullptr);
    }
}

TEST(AtomicAllocator, RecyclesPacketsAndFreesThemWhenOwning)
{
    Atomic::RegularAllocator allocator(32);
    void* first = allocator.allocatePacket();
    void* second = allocator.allocatePacket();
    ASSERT_NE(first, second);
    allocator.deallocatePacket(first);
    allocator.deallocatePacket(second);
    allocator.deallocatePacket(nullptr);
    EXPECT_EQ(allocator.allocatePacket(), second);
    allocator.deallocatePacket(second);
    // The destructor frees both listed packets (the leak checker would tell).
}

TEST(AtomicAllocator, ANonOwningAllocatorFreesNothing)
{
    void* packets[3] = {std::malloc(16), std::malloc(16), std::malloc(16)};
    {
        Atomic::RegularAllocator allocator(16, false);
        for (void* packet : packets)
            allocator.deallocatePacket(packet);
    }
    // Freed here only: a second free would be reported by the address checker.
    for (void* packet : packets)
        std::free(packet);
}

TEST(AtomicAllocator, ThreadsShareTheListWithoutLosingPackets)
{
    Atomic::RegularAllocator allocator(sizeof(void*));
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                void* a = allocator.allocatePacket();
                void* b = allocator.allocatePacket();
                allocator.deallocatePacket(a);
                allocator.deallocatePacket(b);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::set<void*> distinct;
    std::vector<void*> taken;
    for (int i = 0; i < 2 * kThreads; ++i) {
        taken.push_back(allocator.allocatePacket());
        distinct.insert(taken.back());
    }
    EXPECT_EQ(distinct.size(), taken.size());
    for (void* packet : taken)
        allocator.deallocatePacket(packet);
}

TEST(ResourceTrackers, FormOneFamily)
{
    std::unique_ptr<DETAIL::ResourceTrackerBase> tracker = std::make_unique<ResourceTracker>();
    EXPECT_NE(dynamic_cast<DETAIL::TUResourceTracker*>(tracker.get()), nullptr);
}

}  // namespace
}  // namespace VQ::GP
