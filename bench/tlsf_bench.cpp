// The TLSF pool against glibc malloc and the new/delete resource, all three
// behind the memory-resource interface the play engines use, each step
// releasing one live block and allocating a new one into its slot. Workloads:
// the goals' mixed blocks (7 in 8 of 16-255 bytes, 1 in 8 of 16-4,095) with
// 256 and 1,536 live blocks, small mixed blocks (16-256 bytes and 1 in 8 of
// 256-2,048) with 256 and 1,536 live blocks and sizes log-uniform from 16 B to
// 32 KiB with 128 live blocks, then small mixed blocks filling 10 %
// and 55 % of the 1 MiB pool and log-uniform sizes filling 40 %. Every
// resource runs the same precomputed steps.
//
// "latency/<workload>" runs 10^6 steps on each resource in batches of 100,
// timed per batch, and reports the median time of one pair of release and
// allocation ("median_ns/<resource>", the clock's own cost taken out); then
// 10^6 steps timed one by one with the processor's time-stamp counter for
// "p99.9_ns/<resource>" and "worst_ns/<resource>" (these include the cost of
// reading the clock, clock_ns, on every resource alike), and the pool's
// median and p99.9 as shares of glibc's. The resources take turns, 10^4 steps
// at a time, so that the rest of the machine weighs on all of them alike.
// Timed runs give the pool a plain glibc upstream, so nothing is counted there.
//
// "fragmentation/<workload>" runs 10^6 untimed steps on a pool, five times with
// different random steps, and reports the averages of: the largest free block
// divided by the free memory at the end (the blocks any request may be
// handed; "free_and_waiting" counts the released blocks waiting for their
// size too), the same shares over the run (sampled every 1,000 steps), and
// the requests that fell back to the upstream.
//
// "flush_of_waiting_blocks" times one of the pool's longest single
// operations with cold caches: a request that, before it goes upstream, gives
// a step of a full reuse cache back to the pool, its blocks merging with free
// neighbours on both sides ("merging:1") or between used blocks ("merging:0"),
// its p99 ("p99_cold_ns") beside the p99 of an empty timed region after the
// same eviction ("p99_empty_region_ns"), so that a spike of the machine can be
// told from one of the pool;
// "release_of_the_last_used_block" times the other, the release that leaves
// only waiting blocks in use ("free_blocks_after" is then 1).
//
// "list_walk_state" builds hundreds of free blocks of one size class pinned
// between used ones, with a larger free block of that class released first
// (last in its list), and times one request for the larger size with cold
// caches (a request the pool refuses goes to an upstream that costs next to
// nothing): a pool that walked its lists would take microseconds more here.

#include "smoke_run.hpp"

#include "base/tlsf/tlsf_memory_resource.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace {

using pool_resource = vq::tlsf::tlsf_memory_resource<1048576>;
constexpr std::size_t pool_size = 1048576;
const std::size_t steps = vq::bench::full_or_smoke<std::size_t>(1000000, 20000);
const std::size_t warm_up_steps = vq::bench::full_or_smoke<std::size_t>(20000, 2000);
constexpr std::size_t batch = 100;

// A clock fine enough for single allocations: the time-stamp counter where
// there is one, converted to nanoseconds.
class fine_clock {
public:
    static std::uint64_t now() noexcept
    {
#if defined(__x86_64__)
        _mm_lfence();
        const std::uint64_t t = __rdtsc();
        _mm_lfence();
        return t;
#else
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }

    static double nanoseconds_per_tick()
    {
        static const double value = [] {
#if defined(__x86_64__)
            const auto wall_start = std::chrono::steady_clock::now();
            const std::uint64_t start = now();
            while (std::chrono::steady_clock::now() - wall_start < std::chrono::milliseconds(50)) {
            }
            const std::uint64_t ticks = now() - start;
            const auto wall = std::chrono::steady_clock::now() - wall_start;
            return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()) /
                   static_cast<double>(ticks);
#else
            return 1.0;
#endif
        }();
        return value;
    }
};

// glibc malloc behind the memory-resource interface.
class malloc_resource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        void* p = alignment <= alignof(std::max_align_t)
                      ? std::malloc(bytes)
                      : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        return p;
    }
    void do_deallocate(void* p, std::size_t, std::size_t) override { std::free(p); }
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

malloc_resource glibc;

// glibc, counting the requests that fall back to it (untimed runs only).
class fallback_counter final : public std::pmr::memory_resource {
public:
    std::uint64_t fallbacks = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++fallbacks;
        return glibc.allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        glibc.deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

// Hands out consecutive pieces of an arena and takes nothing back: an
// upstream that costs next to nothing, so that a timing shows the pool alone.
class arena_upstream final : public std::pmr::memory_resource {
public:
    std::uint64_t fallbacks = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++fallbacks;
        void* p = arena_.data() + used_;
        std::size_t space = arena_.size() - used_;
        if (std::align(alignment, bytes, p, space) == nullptr) {
            throw std::bad_alloc();
        }
        used_ = arena_.size() - space + bytes;
        return p;
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }

    std::vector<std::byte> arena_ = std::vector<std::byte>(2 * 1024 * 1024);
    std::size_t used_ = 0;
};

// A pool of its own for each run, so that runs do not share fragmentation;
// its pages are touched once, as the renderer's static pool's soon are.
std::unique_ptr<pool_resource> touched_pool(std::pmr::memory_resource* upstream)
{
    auto pool = std::make_unique<pool_resource>(upstream);
    const std::size_t all = vq::tlsf::tlsf_largest_free_block(pool->handle());
    void* p = pool->allocate(all);
    std::memset(p, 0, all);
    pool->deallocate(p, all);
    return pool;
}

enum class resource_kind { tlsf, malloc, new_delete };

// Small mixed: 7 in 8 requests from 16 to 256 bytes, the rest up to 2 KiB;
// goal mixed: 7 in 8 from 16 to 255 bytes, the rest from 16 to 4,095 (the
// workloads the pool's goals were set on); log-uniform from 16 B to 32 KiB.
enum class size_mix { small_mixed, goal_mixed, log_uniform };

struct workload {
    const char* name;
    size_mix sizes;
    std::size_t live_blocks;  // a fixed number of live blocks, or
    double fill;              // live bytes as a share of the pool
};

const workload workloads[] = {
    {"goal_mixed_256_blocks", size_mix::goal_mixed, 256, 0.0},
    {"goal_mixed_1536_blocks", size_mix::goal_mixed, 1536, 0.0},
    {"mixed_256_blocks", size_mix::small_mixed, 256, 0.0},
    {"mixed_1536_blocks", size_mix::small_mixed, 1536, 0.0},
    {"log_uniform_128_blocks", size_mix::log_uniform, 128, 0.0},
    {"small_10%", size_mix::small_mixed, 0, 0.10},
    {"small_55%", size_mix::small_mixed, 0, 0.55},
    {"log_uniform_40%", size_mix::log_uniform, 0, 0.40},
};

class random_sizes {
public:
    random_sizes(size_mix mix, std::uint32_t seed) : mix_(mix), state_(seed) {}

    std::uint32_t next()
    {
        const std::uint32_t r = step();
        switch (mix_) {
        case size_mix::log_uniform: {
            const double unit = static_cast<double>(r) / 4294967296.0;
            return static_cast<std::uint32_t>(16.0 * std::exp2(unit * 11.0));  // 2^4 .. 2^15
        }
        case size_mix::goal_mixed:
            return r % 8 == 0 ? 16 + (r >> 8) % 4080 : 16 + (r >> 8) % 240;
        case size_mix::small_mixed:
            break;
        }
        return r % 8 == 0 ? 256 + (r >> 8) % 1793 : 16 + (r >> 8) % 241;
    }
    std::uint32_t step()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    size_mix mix_;
    std::uint32_t state_;
};

struct step_plan {
    std::uint32_t slot;
    std::uint32_t size;
};

// The initial sizes and every step of a workload, drawn once so that every
// resource runs the same sequence and the timed loops draw nothing.
struct plan {
    std::vector<std::uint32_t> initial;
    std::vector<step_plan> steps;

    plan(const workload& w, std::size_t step_count, std::uint32_t seed = 0x9e3779b9u)
    {
        random_sizes sizes(w.sizes, seed);
        std::size_t live_bytes = 0;
        while (w.live_blocks != 0 ? initial.size() < w.live_blocks
                                  : live_bytes < static_cast<std::size_t>(w.fill * pool_size)) {
            initial.push_back(sizes.next());
            live_bytes += initial.back();
        }
        steps.resize(step_count);
        for (auto& s : steps) {
            s.slot = static_cast<std::uint32_t>(sizes.step() % initial.size());
            s.size = sizes.next();
        }
    }
};

struct block {
    void* p = nullptr;
    std::size_t size = 0;
};

class live_set {
public:
    live_set(std::pmr::memory_resource* resource, const plan& p) : resource_(resource)
    {
        for (const std::uint32_t size : p.initial) {
            blocks_.push_back({resource_->allocate(size), size});
        }
    }
    ~live_set()
    {
        for (const auto& b : blocks_) {
            resource_->deallocate(b.p, b.size);
        }
    }
    live_set(const live_set&) = delete;
    live_set& operator=(const live_set&) = delete;

    void step(step_plan s)
    {
        block& b = blocks_[s.slot];
        resource_->deallocate(b.p, b.size);
        b = {resource_->allocate(s.size), s.size};
        benchmark::DoNotOptimize(b.p);
    }

    std::size_t live_bytes() const
    {
        std::size_t total = 0;
        for (const auto& b : blocks_) {
            total += b.size;
        }
        return total;
    }

private:
    std::pmr::memory_resource* resource_;
    std::vector<block> blocks_;
};

template <typename T>
double percentile(std::vector<T> values, double share)
{
    const auto index = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return static_cast<double>(values[index]);
}

// What reading the time-stamp counter costs within one timed pair.
double tick_clock_cost_ns()
{
    std::vector<std::uint64_t> empty(100000);
    for (auto& t : empty) {
        const std::uint64_t a = fine_clock::now();
        t = fine_clock::now() - a;
    }
    return percentile(empty, 0.5) * fine_clock::nanoseconds_per_tick();
}

// What reading the batch clock costs once.
double batch_clock_cost_ns()
{
    std::vector<double> empty(100000);
    for (auto& t : empty) {
        const auto a = std::chrono::steady_clock::now();
        t = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count();
    }
    return percentile(empty, 0.5);
}

const char* resource_name(resource_kind kind)
{
    switch (kind) {
    case resource_kind::tlsf:
        return "tlsf";
    case resource_kind::malloc:
        return "malloc";
    case resource_kind::new_delete:
        break;
    }
    return "new_delete";
}

std::pmr::memory_resource* resource_of(resource_kind kind, pool_resource* pool)
{
    switch (kind) {
    case resource_kind::tlsf:
        return pool;
    case resource_kind::malloc:
        return &glibc;
    case resource_kind::new_delete:
        break;
    }
    return std::pmr::new_delete_resource();
}

// The timings of one resource, gathered chunk by chunk.
struct timings {
    std::vector<double> batch_ns;     // per pair, from batches
    std::vector<std::uint64_t> ticks; // single pairs
};

void latency(benchmark::State& state, const workload& w)
{
    constexpr std::size_t chunk = 10000;
    constexpr resource_kind kinds[] = {resource_kind::tlsf, resource_kind::malloc, resource_kind::new_delete};
    const plan p(w, warm_up_steps + 2 * steps);
    const auto pool = touched_pool(&glibc);
    const double batch_clock_ns = batch_clock_cost_ns();
    for (auto _ : state) {
        std::vector<std::unique_ptr<live_set>> live;
        std::vector<timings> times(std::size(kinds));
        for (const resource_kind kind : kinds) {
            live.push_back(std::make_unique<live_set>(resource_of(kind, pool.get()), p));
            for (std::size_t i = 0; i < warm_up_steps; ++i) {
                live.back()->step(p.steps[i]);
            }
        }
        // The resources take turns, a chunk of steps at a time, so that what
        // else the machine does falls on all of them alike.
        for (std::size_t first = warm_up_steps; first < warm_up_steps + steps; first += chunk) {
            for (std::size_t r = 0; r < live.size(); ++r) {
                for (std::size_t next = first; next < first + chunk;) {
                    const auto start = std::chrono::steady_clock::now();
                    for (const std::size_t batch_end = next + batch; next < batch_end; ++next) {
                        live[r]->step(p.steps[next]);
                    }
                    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
                    times[r].batch_ns.push_back((elapsed.count() - batch_clock_ns) / batch);
                }
            }
        }
        for (std::size_t first = warm_up_steps + steps; first < warm_up_steps + 2 * steps; first += chunk) {
            for (std::size_t r = 0; r < live.size(); ++r) {
                for (std::size_t next = first; next < first + chunk; ++next) {
                    const std::uint64_t start = fine_clock::now();
                    live[r]->step(p.steps[next]);
                    times[r].ticks.push_back(fine_clock::now() - start);
                }
            }
        }
        for (std::size_t r = 0; r < live.size(); ++r) {
            const std::string name = resource_name(kinds[r]);
            const auto& t = times[r];
            state.counters["median_ns/" + name] = percentile(t.batch_ns, 0.5);
            state.counters["p99.9_ns/" + name] = percentile(t.ticks, 0.999) * fine_clock::nanoseconds_per_tick();
            state.counters["worst_ns/" + name] =
                static_cast<double>(*std::max_element(t.ticks.begin(), t.ticks.end())) *
                fine_clock::nanoseconds_per_tick();
        }
        state.counters["median_tlsf/malloc"] = state.counters["median_ns/tlsf"] / state.counters["median_ns/malloc"];
        state.counters["p99.9_tlsf/malloc"] = state.counters["p99.9_ns/tlsf"] / state.counters["p99.9_ns/malloc"];
    }
    state.counters["clock_ns"] = tick_clock_cost_ns();
}

// The largest free block as a share of the free memory: of the blocks any
// request may be handed, and with the waiting blocks counted as free too.
struct free_shares {
    double free = 0.0;
    double with_waiting = 0.0;

    free_shares& operator+=(const free_shares& other)
    {
        free += other.free;
        with_waiting += other.with_waiting;
        return *this;
    }
};

free_shares largest_free_shares(vq::tlsf::tlsf_t tlsf)
{
    const auto statistics = vq::tlsf::tlsf_statistics_of(tlsf);
    const auto largest = static_cast<double>(statistics.largest_free_block);
    return {largest / static_cast<double>(statistics.free_bytes),
            largest / static_cast<double>(statistics.free_bytes + statistics.waiting_bytes)};
}

void fragmentation(benchmark::State& state, const workload& w)
{
    constexpr std::size_t sample_interval = 1000;
    constexpr std::uint32_t seeds[] = {0x9e3779b9u, 0x85ebca6bu, 0xc2b2ae35u, 0x27d4eb2fu, 0x165667b1u};
    for (auto _ : state) {
        double fill = 0.0;
        free_shares at_end;
        free_shares sampled;
        std::size_t samples = 0;
        double fallbacks = 0.0;
        for (const std::uint32_t seed : seeds) {
            const plan p(w, steps, seed);
            fallback_counter upstream;
            const auto pool = touched_pool(&upstream);
            live_set live(pool.get(), p);
            for (std::size_t i = 0; i < p.steps.size(); ++i) {
                live.step(p.steps[i]);
                if ((i + 1) % sample_interval == 0) {
                    sampled += largest_free_shares(pool->handle());
                    ++samples;
                }
            }
            fill += static_cast<double>(live.live_bytes()) / pool_size;
            at_end += largest_free_shares(pool->handle());
            fallbacks += static_cast<double>(upstream.fallbacks);
        }
        const auto runs = static_cast<double>(std::size(seeds));
        state.counters["fill"] = fill / runs;
        state.counters["largest_free/free"] = at_end.free / runs;
        state.counters["mean_largest_free/free"] = sampled.free / static_cast<double>(samples);
        state.counters["largest_free/free_and_waiting"] = at_end.with_waiting / runs;
        state.counters["mean_largest_free/free_and_waiting"] = sampled.with_waiting / static_cast<double>(samples);
        state.counters["fallbacks"] = fallbacks / runs;
    }
}

// Evicts the caches by reading more memory than the last-level cache holds.
void evict_caches()
{
    static std::vector<std::uint64_t> memory(64 * 1024 * 1024 / sizeof(std::uint64_t), 1);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < memory.size(); i += 8) {
        sum += memory[i];
    }
    benchmark::DoNotOptimize(sum);
}

// The median and the worst of cold timings.
void report_cold(benchmark::State& state, std::vector<double>& cold)
{
    if (!cold.empty()) {
        state.counters["median_cold_ns"] = percentile(cold, 0.5);
        state.counters["worst_cold_ns"] = *std::max_element(cold.begin(), cold.end());
    }
}

// An empty timed region after the same eviction as a cold timing: what the
// machine itself adds to one (an interrupt, a preemption, a slow clock read).
double cold_empty_region_ns()
{
    evict_caches();
    const std::uint64_t start = fine_clock::now();
    const std::uint64_t end = fine_clock::now();
    return static_cast<double>(end - start) * fine_clock::nanoseconds_per_tick();
}

void list_walk_state(benchmark::State& state)
{
    constexpr std::size_t smaller = 1024;  // one size class with `larger`
    constexpr std::size_t larger = 1040;
    std::vector<double> cold;
    for (auto _ : state) {
        arena_upstream upstream;
        const auto pool = touched_pool(&upstream);
        std::vector<std::pair<void*, std::size_t>> used;
        const auto use = [&](std::size_t bytes) { used.emplace_back(pool->allocate(bytes), bytes); };
        void* large_block = pool->allocate(larger);
        use(16);
        std::vector<void*> small_blocks;
        for (int i = 0; i < 500; ++i) {
            small_blocks.push_back(pool->allocate(smaller));
            use(16);
        }
        use(vq::tlsf::tlsf_largest_free_block(pool->handle()));
        pool->deallocate(large_block, larger);
        for (void* p : small_blocks) {
            pool->deallocate(p, smaller);
        }

        evict_caches();
        const std::uint64_t start = fine_clock::now();
        void* p = pool->allocate(larger);
        const std::uint64_t end = fine_clock::now();
        cold.push_back(static_cast<double>(end - start) * fine_clock::nanoseconds_per_tick());

        pool->deallocate(p, larger);
        for (const auto& [block, bytes] : used) {
            pool->deallocate(block, bytes);
        }
        state.counters["fallbacks"] = static_cast<double>(upstream.fallbacks);
    }
    report_cold(state, cold);
}

// The sizes of the most released blocks the reuse cache takes, smallest
// first: found on a pool of its own by releasing small blocks, each between
// used ones, from the smallest size up, until they no longer wait.
std::vector<std::size_t> sizes_filling_the_cache()
{
    arena_upstream upstream;
    const auto pool = touched_pool(&upstream);
    std::vector<std::pair<void*, std::size_t>> candidates;
    std::vector<void*> between;
    for (std::size_t bytes = 24; bytes < 256; bytes += 16) {
        for (int i = 0; i < 32; ++i) {
            candidates.emplace_back(pool->allocate(bytes), bytes);
            between.push_back(pool->allocate(16));
        }
    }
    std::vector<std::size_t> sizes;
    for (const auto& [block, bytes] : candidates) {
        const auto waiting = vq::tlsf::tlsf_statistics_of(pool->handle()).waiting_blocks;
        pool->deallocate(block, bytes);
        if (vq::tlsf::tlsf_statistics_of(pool->handle()).waiting_blocks > waiting) {
            sizes.push_back(bytes);
        }
    }
    return sizes;
}

// A pool whose reuse cache holds blocks of `sizes` (all of them waiting),
// each between two blocks too large to wait and, after them, one more used
// block. Merging, those neighbours are released once the blocks wait, so
// that giving a waiting block back merges it with a free block on either
// side (the most work a release does); apart, they stay in use, so that
// nothing merges.
struct full_reuse_cache {
    full_reuse_cache(const std::vector<std::size_t>& sizes, bool merging)
    {
        constexpr std::size_t neighbour = 256;
        std::vector<void*> waiting_blocks;
        for (const std::size_t bytes : sizes) {
            waiting_blocks.push_back(pool->allocate(bytes));
            neighbours.push_back(pool->allocate(neighbour));
        }
        last = pool->allocate(16);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            pool->deallocate(waiting_blocks[i], sizes[i]);
        }
        if (merging) {
            for (void* p : neighbours) {
                pool->deallocate(p, neighbour);
            }
            neighbours.clear();
        }
        waiting = vq::tlsf::tlsf_statistics_of(pool->handle());
        complete = waiting.waiting_blocks == sizes.size();
    }
    ~full_reuse_cache()
    {
        for (void* p : neighbours) {
            pool->deallocate(p, 256);
        }
        if (last != nullptr) {
            pool->deallocate(last, 16);
        }
    }
    full_reuse_cache(const full_reuse_cache&) = delete;
    full_reuse_cache& operator=(const full_reuse_cache&) = delete;

    arena_upstream upstream;
    std::unique_ptr<pool_resource> pool = touched_pool(&upstream);
    std::vector<void*> neighbours;
    void* last = nullptr;
    vq::tlsf::tlsf_statistics waiting;
    bool complete = false;
};

// One of the pool's two longest single operations: a request the free
// blocks cannot serve while the reuse cache is full, which first gives a
// step of the waiting blocks back to the pool (then searches again and goes
// upstream), timed with cold caches. The cache holds the most blocks it
// takes, the smallest, each merging with free neighbours ("merging:1") or not.
void flush_of_waiting_blocks(benchmark::State& state)
{
    const bool merging = state.range(0) != 0;
    const std::vector<std::size_t> sizes = sizes_filling_the_cache();
    std::vector<double> cold;
    std::vector<double> empty;
    std::size_t flushed = 0;
    for (auto _ : state) {
        full_reuse_cache cache(sizes, merging);
        if (!cache.complete) {
            state.SkipWithError("not every released block waits");
            break;
        }
        const std::size_t beyond = vq::tlsf::tlsf_largest_free_block(cache.pool->handle()) + 4096;

        evict_caches();
        const std::uint64_t start = fine_clock::now();
        void* p = cache.pool->allocate(beyond);
        const std::uint64_t end = fine_clock::now();
        cold.push_back(static_cast<double>(end - start) * fine_clock::nanoseconds_per_tick());
        flushed = cache.waiting.waiting_blocks - vq::tlsf::tlsf_statistics_of(cache.pool->handle()).waiting_blocks;
        state.counters["waiting_blocks"] = static_cast<double>(cache.waiting.waiting_blocks);
        state.counters["waiting_bytes"] = static_cast<double>(cache.waiting.waiting_bytes);
        state.counters["fallbacks"] = static_cast<double>(cache.upstream.fallbacks);
        cache.pool->deallocate(p, beyond);
        empty.push_back(cold_empty_region_ns());
    }
    state.counters["flushed_blocks"] = static_cast<double>(flushed);
    report_cold(state, cold);
    if (!cold.empty()) {
        state.counters["p99_cold_ns"] = percentile(cold, 0.99);
        state.counters["p99_empty_region_ns"] = percentile(empty, 0.99);
    }
}

// The other: releasing the last block in use while the reuse cache is full
// (each waiting block between free ones), which makes the pool one free
// block again, timed with cold caches.
void release_of_the_last_used_block(benchmark::State& state)
{
    const std::vector<std::size_t> sizes = sizes_filling_the_cache();
    std::vector<double> cold;
    for (auto _ : state) {
        full_reuse_cache cache(sizes, true);
        if (!cache.complete) {
            state.SkipWithError("not every released block waits");
            break;
        }

        evict_caches();
        const std::uint64_t start = fine_clock::now();
        cache.pool->deallocate(std::exchange(cache.last, nullptr), 16);
        const std::uint64_t end = fine_clock::now();
        cold.push_back(static_cast<double>(end - start) * fine_clock::nanoseconds_per_tick());
        state.counters["free_blocks_after"] =
            static_cast<double>(vq::tlsf::tlsf_statistics_of(cache.pool->handle()).free_blocks);
    }
    report_cold(state, cold);
}

}  // namespace

int main(int argc, char** argv)
{
    for (const workload& w : workloads) {
        benchmark::RegisterBenchmark((std::string("latency/") + w.name).c_str(), latency, w)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("fragmentation/") + w.name).c_str(), fragmentation, w)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("list_walk_state", list_walk_state)->Iterations(vq::bench::full_or_smoke(20, 2))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("flush_of_waiting_blocks", flush_of_waiting_blocks)
        ->ArgName("merging")
        ->Arg(1)
        ->Arg(0)
        ->Iterations(vq::bench::full_or_smoke(200, 2))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("release_of_the_last_used_block", release_of_the_last_used_block)
        ->Iterations(vq::bench::full_or_smoke(50, 2))
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
