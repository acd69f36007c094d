/*
 * Drives the TLSF pool through its memory resource, with a counting upstream behind it, and the
 * bare allocator on a static buffer. The counters show whether a request left the pool, tlsf_check
 * returns the number of broken invariants, and the statistics tell free blocks from released ones
 * that wait for reuse. Many tests depend on placement: ordinary requests are cut from the end of a
 * free block, so later blocks lie at lower addresses, next to the free rest. Changing the order of
 * requests or releases changes what waits, what merges and the expected counts.
 */
#include "base/tlsf/tlsf_memory_resource.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <random>
#include <utility>
#include <vector>

namespace {

using pool_resource = vq::tlsf::tlsf_memory_resource<1048576>;
constexpr std::size_t mebibyte = 1048576;

// Forwards to the new/delete resource and counts the calls.
class counting_resource : public std::pmr::memory_resource {
public:
    int allocations = 0;
    int deallocations = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++allocations;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        ++deallocations;
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    // Identity is the whole test: two counting resources are never equal, even though both draw on
    // new and delete.
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

bool aligned_to(const void* p, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

class tlsf_memory_resource_test : public ::testing::Test {
protected:
    // Declared before the pool, so that it is built first and outlives the pool that holds its
    // address.
    counting_resource upstream;
    std::unique_ptr<pool_resource> pool = std::make_unique<pool_resource>(&upstream);
};

TEST_F(tlsf_memory_resource_test, serves_from_the_pool_without_system_allocation)
{
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::size_t total = 0;
    for (std::size_t i = 0; total < mebibyte / 2; ++i) {
        // Sizes run from 8 to 3007 bytes in steps of 37 that wrap around: 8, 45, 82 and so on up
        // to 3005, then 42. The loop stops at half a mebibyte to leave room for the vector below.
        const std::size_t size = 8 + (i * 37) % 3000;
        blocks.emplace_back(pool->allocate(size), size);
        EXPECT_TRUE(pool->owns(blocks.back().first));
        total += size;
    }
    {
        // Growing needs the old and the new buffer at once, which mixes ever larger requests and
        // releases among the live blocks. The elements alone take 80000 bytes at the end.
        std::pmr::vector<std::uint64_t> grown(pool.get());
        for (std::uint64_t i = 0; i < 10000; ++i) {
            grown.push_back(i);
        }
        EXPECT_TRUE(pool->owns(grown.data()));
    }
    for (auto [p, size] : blocks) {
        pool->deallocate(p, size);
    }
    EXPECT_EQ(upstream.allocations, 0);
    EXPECT_EQ(upstream.deallocations, 0);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
}

TEST_F(tlsf_memory_resource_test, what_the_pool_cannot_serve_goes_upstream_and_back)
{
    // Twice the pool's nominal size, so no state of the pool could serve it.
    void* too_large = pool->allocate(2 * mebibyte, 16);
    EXPECT_FALSE(pool->owns(too_large));
    EXPECT_EQ(upstream.allocations, 1);

    // Exhaust the pool: the first block that does not fit comes from upstream.
    std::vector<void*> pooled;
    void* overflow = nullptr;
    while (overflow == nullptr) {
        void* p = pool->allocate(100000);
        if (pool->owns(p)) {
            pooled.push_back(p);
        } else {
            overflow = p;
        }
    }
    // Each request takes 100008 payload bytes and an 8-byte header. Ten come to 1000160 bytes; an
    // eleventh would need 1100176, more than the pool's whole storage.
    EXPECT_EQ(pooled.size(), 10U);
    EXPECT_EQ(upstream.allocations, 2);

    // A size of 0 is refused by TLSF and served upstream too.
    void* empty = pool->allocate(0);
    EXPECT_EQ(upstream.allocations, 3);

    // The address decides where a block goes back, whatever the size says.
    pool->deallocate(too_large, 2 * mebibyte, 16);
    pool->deallocate(overflow, 100000);
    pool->deallocate(empty, 0);
    EXPECT_EQ(upstream.deallocations, 3);
    for (void* p : pooled) {
        pool->deallocate(p, 100000);
    }
    // Unchanged from before the loop: the ten pooled blocks went back to the pool.
    EXPECT_EQ(upstream.deallocations, 3);
}

TEST_F(tlsf_memory_resource_test, honours_alignment)
{
    for (const std::size_t alignment : {1, 8, 16, 32, 64, 128, 4096}) {
        for (const std::size_t size : {1, 24, 100, 5000}) {
            // Alignments up to 16 take the ordinary path. Beyond that the allocator searches for
            // size + alignment + 32 bytes, so that a leading gap can become a free block: 100
            // bytes at 64 are rounded to 104, and the search asks for 104 + 64 + 32 = 200.
            void* p = pool->allocate(size, alignment);
            EXPECT_TRUE(aligned_to(p, alignment)) << size << " at " << alignment;
            EXPECT_TRUE(pool->owns(p));
            pool->deallocate(p, size, alignment);
        }
    }
    EXPECT_EQ(upstream.allocations, 0);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
}

// Random steps: sizes that are large one time in `large_one_in`, else small;
// aligned further one time in `aligned_one_in`.
struct random_workload {
    const char* name;
    // A value of n means that one draw in n is large; sizes run from 1 up to and including the
    // maximum.
    unsigned large_one_in;
    std::size_t large_max;
    std::size_t small_max;
    // With 1, every block gets a random alignment; otherwise the remaining blocks use 16.
    unsigned aligned_one_in;
};

TEST_F(tlsf_memory_resource_test, stays_consistent_at_every_step_and_coalesces_back_into_one_block)
{
    // In an untouched pool the largest free block is the entire payload, the figure each workload
    // must restore.
    const std::size_t whole = vq::tlsf::tlsf_largest_free_block(pool->handle());
    EXPECT_GE(whole, mebibyte);

    // The second workload's blocks are small enough on average for released
    // ones to wait for reuse.
    for (const random_workload workload : {random_workload{"mixed sizes", 4, 20000, 300, 1},
                                           random_workload{"small blocks", 8, 2048, 240, 16}}) {
        // Requests average about 2613 bytes in the first workload and 234 in the second. Blocks
        // may wait only while used blocks average at most 512 bytes, so it is the second that
        // exercises the reuse cache.
        SCOPED_TRACE(workload.name);
        struct block {
            void* p;
            std::size_t size;
            std::size_t alignment;
        };
        // A fixed seed repeats the same steps, so a reported step number can be reproduced.
        std::mt19937 random(12345);
        std::vector<block> live;
        for (int step = 0; step < 20000; ++step) {
            // Requests and releases are equally likely, so the number of live blocks wanders
            // instead of climbing. The expectation of no upstream allocation relies on the pool
            // never filling up.
            if (live.empty() || random() % 2 == 0) {
                const std::size_t size = random() % workload.large_one_in == 0 ? 1 + random() % workload.large_max
                                                                               : 1 + random() % workload.small_max;
                // The shift runs from 0 to 7, giving alignments from 1 to 128.
                const std::size_t alignment =
                    random() % workload.aligned_one_in == 0 ? std::size_t{1} << (random() % 8) : 16;
                live.push_back({pool->allocate(size, alignment), size, alignment});
                ASSERT_TRUE(aligned_to(live.back().p, alignment));
            } else {
                // Moves a random block to the end so that it can be popped without shifting the
                // others; swapping the last with itself does no harm.
                std::swap(live[random() % live.size()], live.back());
                pool->deallocate(live.back().p, live.back().size, live.back().alignment);
                live.pop_back();
            }
            ASSERT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0) << "step " << step;
        }
        // A random order makes released blocks meet free neighbours on either side.
        std::shuffle(live.begin(), live.end(), random);
        for (const auto& b : live) {
            pool->deallocate(b.p, b.size, b.alignment);
            ASSERT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
        }

        const auto statistics = vq::tlsf::tlsf_statistics_of(pool->handle());
        EXPECT_EQ(statistics.free_blocks, 1U);
        // Equality with the starting size shows that no byte was lost to a missed merge; the next
        // workload starts from this state.
        EXPECT_EQ(statistics.largest_free_block, whole);
        void* nearly_all = pool->allocate(mebibyte - 4096, 64);
        EXPECT_TRUE(pool->owns(nearly_all));
        EXPECT_EQ(upstream.allocations, 0);
        pool->deallocate(nearly_all, mebibyte - 4096, 64);
    }
}

TEST_F(tlsf_memory_resource_test, a_released_small_block_waits_for_its_size_and_is_released_once_only)
{
    void* first = pool->allocate(100);
    void* second = pool->allocate(100);  // right after the first
    // Lies between the free rest and `second`. Without it `second` would follow a free block and
    // merge instead of waiting, and with nothing else in use the pool would reset to one free
    // block.
    void* pin = pool->allocate(100);
    pool->deallocate(second, 100);
    pool->deallocate(first, 100);  // does not merge with the waiting second
    const auto statistics = vq::tlsf::tlsf_statistics_of(pool->handle());
    EXPECT_EQ(statistics.free_blocks, 1U);
    EXPECT_EQ(statistics.waiting_blocks, 2U);
    // A request of 100 plus the 8-byte header rounds up to 112, which leaves 104 bytes of payload.
    EXPECT_EQ(statistics.waiting_bytes, 2 * 104U);
    // Both headers carry the cached mark, so these releases are refused; otherwise a block would
    // be linked into its stack twice.
    pool->deallocate(second, 100);
    pool->deallocate(first, 100);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);

    // The last released serves the next request of its size first, and each
    // is handed out once.
    EXPECT_EQ(pool->allocate(100), first);
    EXPECT_EQ(pool->allocate(100), second);
    // The stack for this size is empty by now, so this block is cut from the free rest.
    void* third = pool->allocate(100);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
    for (void* p : {first, second, third, pin}) {
        pool->deallocate(p, 100);
    }
    // `first` and `second` wait again while `third` and `pin` merge into the rest. Then only
    // waiting blocks count as used, which resets the pool to one free block.
    EXPECT_EQ(vq::tlsf::tlsf_statistics_of(pool->handle()).free_blocks, 1U);
    EXPECT_EQ(upstream.allocations, 0);
}

TEST_F(tlsf_memory_resource_test, waiting_blocks_go_back_to_the_pool_before_a_request_would_go_upstream)
{
    std::vector<void*> pins;
    for (int i = 0; i < 300; ++i) {
        pins.push_back(pool->allocate(100));
    }
    // Eight small blocks before the free rest of the pool, released from the
    // far end: seven wait and keep the rest from growing by their bytes; the
    // last, right after the rest, merges with it instead of waiting.
    std::vector<void*> waiting;
    for (int i = 0; i < 8; ++i) {
        waiting.push_back(pool->allocate(100));
    }
    const std::size_t rest_before = vq::tlsf::tlsf_largest_free_block(pool->handle());
    for (void* p : waiting) {
        pool->deallocate(p, 100);
    }
    const auto statistics = vq::tlsf::tlsf_statistics_of(pool->handle());
    ASSERT_EQ(statistics.free_blocks, 1U);
    ASSERT_EQ(statistics.waiting_blocks, 7U);
    ASSERT_GT(statistics.largest_free_block, rest_before);

    // The seven waiting blocks bring 7 * 112 = 784 bytes with their headers, and one release step
    // covers up to eight blocks. Asking for 500 more than the rest holds therefore fails at first
    // and succeeds on the retry.
    const std::size_t beyond_the_rest = statistics.largest_free_block + 500;
    void* large = pool->allocate(beyond_the_rest);
    EXPECT_TRUE(pool->owns(large));
    EXPECT_EQ(upstream.allocations, 0);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
    pool->deallocate(large, beyond_the_rest);
    // At most 24 blocks of one size wait, so most pins go straight back. The last release leaves
    // only waiting blocks in use, and the pool resets.
    for (void* p : pins) {
        pool->deallocate(p, 100);
    }
    EXPECT_EQ(vq::tlsf::tlsf_statistics_of(pool->handle()).free_blocks, 1U);
}

// The pool with everything after the blocks a test made in use, so that the
// test's free blocks are the only ones.
class full_pool_test : public tlsf_memory_resource_test {
protected:
    vq::tlsf::tlsf_statistics statistics() const { return vq::tlsf::tlsf_statistics_of(pool->handle()); }

    // Call this while the rest is the only free block. Its size is already a valid payload size,
    // so it is not rounded up, and the block is taken whole without a split.
    void use_the_rest()
    {
        rest_size = statistics().largest_free_block;
        rest = pool->allocate(rest_size);
        ASSERT_EQ(statistics().free_bytes, 0U);
    }

    void* rest = nullptr;
    std::size_t rest_size = 0;
};

TEST_F(full_pool_test, a_request_the_good_fit_search_misses_goes_upstream_without_a_walk)
{
    // Hundreds of free blocks of one size class, each pinned between used
    // ones, and a larger block of that class released first: last in the list.
    void* larger = pool->allocate(1040);
    std::vector<void*> pins{pool->allocate(16)};
    std::vector<void*> smaller;
    for (int i = 0; i < 500; ++i) {
        // 1024 becomes a payload of 1032 and 1040 one of 1048, both in the class from 1024 to
        // 1055. The search for 1048 tries that class's head, then only classes from 1056 up.
        smaller.push_back(pool->allocate(1024));
        pins.push_back(pool->allocate(16));
    }
    // Taken before the releases, so that no block from a higher class can serve the request under
    // test.
    use_the_rest();
    pool->deallocate(larger, 1040);
    for (void* p : smaller) {
        pool->deallocate(p, 1024);
    }
    // The 500 smaller blocks and the larger one: the pins kept them all from merging.
    ASSERT_EQ(statistics().free_blocks, 501U);

    // Only a walk of the list finds the larger block: the request goes upstream.
    void* request = pool->allocate(1040);
    EXPECT_FALSE(pool->owns(request));
    EXPECT_EQ(upstream.allocations, 1);
    EXPECT_EQ(statistics().free_blocks, 501U);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
    pool->deallocate(request, 1040);

    // Once the smaller blocks are in use again, the larger one heads the list
    // and serves the same request from the pool.
    for (void*& p : smaller) {
        // Each request takes the head of the list, and the larger block is at its tail, so none of
        // these 500 uses it up.
        p = pool->allocate(1024);
        ASSERT_TRUE(pool->owns(p));
    }
    EXPECT_EQ(pool->allocate(1040), larger);
    EXPECT_EQ(upstream.allocations, 1);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
}

TEST_F(full_pool_test, refused_requests_give_the_waiting_blocks_back_a_few_at_a_time)
{
    // Forty small blocks of four sizes, each between used ones: all wait, and
    // no free block they could merge into would serve a large request.
    const auto size_of = [](std::size_t i) { return 100 + (i % 4) * 16; };
    std::vector<void*> pins;
    std::vector<void*> small;
    for (std::size_t i = 0; i < 40; ++i) {
        // The payloads are 104, 120, 136 and 152 bytes, ten of each. That keeps every stack below
        // its depth of 24 and the total at 5120 bytes, below the limit of 8192, so all forty may
        // wait.
        small.push_back(pool->allocate(size_of(i)));
        pins.push_back(pool->allocate(16));
    }
    for (std::size_t i = 0; i < small.size(); ++i) {
        pool->deallocate(small[i], size_of(i));
    }
    ASSERT_EQ(statistics().waiting_blocks, 40U);
    // Must follow the releases: with the rest in use the pool is full and its average block large,
    // and either rules waiting out.
    use_the_rest();

    // Each refused request gives back a few, not all, and goes upstream.
    std::size_t waiting = 40;
    int refusals = 0;
    // Each refusal gives back up to eight blocks, so the count falls 40, 32, 24, 16, 8, 0 in five
    // rounds. The bound of 40 ends the loop should no progress be made.
    for (; waiting != 0 && refusals < 40; ++refusals) {
        void* large = pool->allocate(4096);
        EXPECT_FALSE(pool->owns(large));
        const std::size_t now_waiting = statistics().waiting_blocks;
        EXPECT_LT(now_waiting, waiting);
        EXPECT_TRUE(now_waiting > 0 || refusals > 0) << "one request gave every waiting block back";
        EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
        waiting = now_waiting;
        pool->deallocate(large, 4096);
    }
    EXPECT_EQ(waiting, 0U);
    // Pinned on both sides, the returned blocks stay separate, the largest of them 152 bytes, so
    // none could serve 4096.
    EXPECT_EQ(statistics().free_blocks, 40U);
    EXPECT_EQ(upstream.allocations, refusals);

    pool->deallocate(rest, rest_size);
    // Every pin now follows a free block, so it merges at once instead of waiting.
    for (void* p : pins) {
        pool->deallocate(p, 16);
    }
    EXPECT_EQ(statistics().free_blocks, 1U);
}

TEST_F(tlsf_memory_resource_test, the_last_release_leaves_one_free_block_and_waiting_ones_are_not_released_again)
{
    const std::size_t whole = vq::tlsf::tlsf_largest_free_block(pool->handle());
    std::vector<void*> blocks;
    for (int i = 0; i < 60; ++i) {
        // Eight sizes from 24 to 136 bytes spread the blocks over eight stacks of at most eight,
        // well below the depth limit.
        blocks.push_back(pool->allocate(24 + (i % 8) * 16));
    }
    // Sits between the free rest and the small blocks, so none of them follows a free block. While
    // it is in use the pool cannot reset.
    void* last = pool->allocate(5000);
    for (int i = 0; i < 60; ++i) {
        pool->deallocate(blocks[i], 24 + (i % 8) * 16);
    }
    ASSERT_GT(vq::tlsf::tlsf_statistics_of(pool->handle()).waiting_blocks, 40U);

    // It merges into the rest, and the sixty waiting blocks are then all that is in use, which
    // triggers the reset.
    pool->deallocate(last, 5000);
    auto statistics = vq::tlsf::tlsf_statistics_of(pool->handle());
    EXPECT_EQ(statistics.free_blocks, 1U);
    EXPECT_EQ(statistics.waiting_blocks, 0U);
    EXPECT_EQ(statistics.largest_free_block, whole);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);

    // Blocks that waited are inside the one free block now: releasing them
    // again changes nothing.
    for (int i = 0; i < 60; ++i) {
        pool->deallocate(blocks[i], 24 + (i % 8) * 16);
    }
    statistics = vq::tlsf::tlsf_statistics_of(pool->handle());
    EXPECT_EQ(statistics.free_blocks, 1U);
    EXPECT_EQ(statistics.largest_free_block, whole);
    EXPECT_EQ(vq::tlsf::tlsf_check(pool->handle()), 0);
    // Cuts a block across the old headers to show that the single free block can really be used.
    void* nearly_all = pool->allocate(mebibyte - 4096);
    EXPECT_TRUE(pool->owns(nearly_all));
    pool->deallocate(nearly_all, mebibyte - 4096);
    EXPECT_EQ(upstream.allocations, 0);
}

TEST(tlsf_global_instance, is_a_64_byte_aligned_one_mebibyte_pool_beside_the_default)
{
    static_assert(alignof(pool_resource) == 64);
    // One mebibyte plus 8 KiB.
    static_assert(pool_resource::storage_size == 0x102000);
    EXPECT_EQ(vq::tlsf::global_memory_resource, &vq::tlsf::global_instance);
    // The global pool has to be chosen explicitly; it is not installed as the default for std::pmr
    // containers.
    EXPECT_NE(std::pmr::get_default_resource(), vq::tlsf::global_memory_resource);
    EXPECT_EQ(vq::tlsf::global_instance.upstream_resource(), std::pmr::new_delete_resource());
    EXPECT_TRUE(vq::tlsf::global_memory_resource->is_equal(vq::tlsf::global_instance));
    EXPECT_FALSE(vq::tlsf::global_memory_resource->is_equal(*std::pmr::new_delete_resource()));

    void* p = vq::tlsf::global_memory_resource->allocate(1000, 64);
    EXPECT_TRUE(vq::tlsf::global_instance.owns(p));
    EXPECT_TRUE(aligned_to(p, 64));
    // The instance is shared by the whole process, so the test returns what it took.
    vq::tlsf::global_memory_resource->deallocate(p, 1000, 64);
}

TEST(tlsf_allocator, ignores_a_block_released_twice_and_foreign_pointers)
{
    // The control structure is built at the start of this buffer, which therefore needs its
    // alignment and must outlive every use of the handle.
    alignas(64) static std::byte memory[64 * 1024];
    const vq::tlsf::tlsf_t tlsf = vq::tlsf::tlsf_create_with_pool(memory, sizeof memory);
    ASSERT_NE(tlsf, nullptr);
    const auto allocate = [tlsf](std::size_t bytes) { return vq::tlsf::tlsf_memalign(tlsf, 16, bytes); };
    void* alone = allocate(100);
    void* pinned = allocate(64);
    void* listed = allocate(3000);
    void* merged = allocate(3000);   // merges into `listed` when released
    void* last = allocate(64);

    // The five used blocks hold 6248 bytes, an average above 512, so `alone` becomes a free block
    // instead of waiting. The second release of each block is refused by the free mark, which even
    // a merged block's header keeps.
    for (void* p : {alone, listed, merged}) {
        vq::tlsf::tlsf_free(tlsf, p);
        vq::tlsf::tlsf_free(tlsf, p);
        EXPECT_EQ(vq::tlsf::tlsf_check(tlsf), 0);
    }

    int on_the_stack = 0;
    alignas(64) static std::byte elsewhere[64];
    // Addresses outside the pool are turned away before any header is read.
    vq::tlsf::tlsf_free(tlsf, &on_the_stack);
    vq::tlsf::tlsf_free(tlsf, elsewhere + 16);
    vq::tlsf::tlsf_free(tlsf, static_cast<std::byte*>(pinned) + 8);  // not a block start
    EXPECT_EQ(vq::tlsf::tlsf_check(tlsf), 0);

    // Every block is handed out once only.
    std::vector<void*> blocks{pinned, last};
    for (const std::size_t size : {100, 3000, 3000}) {
        blocks.push_back(allocate(size));
        ASSERT_NE(blocks.back(), nullptr);
    }
    // Sorting brings equal addresses together, so one pass over neighbours finds a block handed
    // out twice.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end());
    EXPECT_EQ(vq::tlsf::tlsf_check(tlsf), 0);
}

TEST(tlsf_allocator, refuses_what_it_cannot_serve)
{
    alignas(64) static std::byte memory[64 * 1024];
    // The odd address breaks the alignment that the control structure needs.
    EXPECT_EQ(vq::tlsf::tlsf_create_with_pool(memory + 1, sizeof memory - 1), nullptr);
    // Room for the control structure alone: at least 64 bytes more are required.
    EXPECT_EQ(vq::tlsf::tlsf_create_with_pool(memory, vq::tlsf::tlsf_size()), nullptr);

    const vq::tlsf::tlsf_t tlsf = vq::tlsf::tlsf_create_with_pool(memory, sizeof memory);
    ASSERT_NE(tlsf, nullptr);
    EXPECT_EQ(vq::tlsf::tlsf_memalign(tlsf, 8, 0), nullptr);
    // 1 GiB is the exclusive upper limit for a block.
    EXPECT_EQ(vq::tlsf::tlsf_memalign(tlsf, 8, std::size_t{1} << 30), nullptr);
    // The limit is checked before the size is rounded up, so the addition cannot wrap around to a
    // small request.
    EXPECT_EQ(vq::tlsf::tlsf_memalign(tlsf, 8, SIZE_MAX), nullptr);
    EXPECT_EQ(vq::tlsf::tlsf_memalign(tlsf, 24, 100), nullptr);  // not a power of two
    // Within the block limit, but the control structure occupies part of the buffer, so no free
    // block can be this large.
    EXPECT_EQ(vq::tlsf::tlsf_memalign(tlsf, 8, sizeof memory), nullptr);
    vq::tlsf::tlsf_free(tlsf, nullptr);
    EXPECT_EQ(vq::tlsf::tlsf_check(tlsf), 0);
    vq::tlsf::tlsf_destroy(tlsf);
}

}  // namespace
