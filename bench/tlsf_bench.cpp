// The TLSF pool against glibc malloc and the new/delete resource, all three
// behind the memory-resource interface the play engines use, on three
// workloads with a steady set of live blocks: small mixed blocks filling 10 %
// and 55 % of the 1 MiB pool, and sizes log-uniform from 16 B to 32 KiB.
//
// "latency/<workload>/<resource>" times every release and every allocation
// with the processor's time-stamp counter and reports, per pair of one
// release and one allocation, the median, p99, p99.9 and worst case in
// nanoseconds (clock_ns is what reading the clock itself costs; it is in every
// figure), and the mean of as many untimed pairs (mean_ns). "fragmentation/<workload>" runs 10^6 pairs on the pool and reports
// the largest free block divided by the free memory (free blocks and the small
// blocks waiting for reuse), and how many requests
// fell through to the system allocator: "fallthrough_with_room" counts those
// that the pool had a large enough free block for (goal 0).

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
#include <vector>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace {

using pool_resource = vq::tlsf::tlsf_memory_resource<1048576>;
constexpr std::size_t pool_size = 1048576;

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

// The pool's upstream: glibc, counting what falls through to it and whether
// the pool had room for it at that moment.
class fallthrough_counter final : public std::pmr::memory_resource {
public:
    const pool_resource* pool = nullptr;
    std::uint64_t fallthroughs = 0;
    std::uint64_t with_room = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++fallthroughs;
        if (pool != nullptr && vq::tlsf::tlsf_largest_free_block(pool->handle()) >= bytes + alignment) {
            ++with_room;
        }
        return glibc_.allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        glibc_.deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }

    malloc_resource glibc_;
};

// A pool of its own for each run, so that runs do not share fragmentation;
// its pages are touched once, as the renderer's static pool's soon are.
struct counted_pool {
    fallthrough_counter upstream;
    std::unique_ptr<pool_resource> pool = std::make_unique<pool_resource>(&upstream);
    counted_pool()
    {
        upstream.pool = pool.get();
        const std::size_t all = vq::tlsf::tlsf_largest_free_block(pool->handle());
        void* p = pool->allocate(all);
        std::memset(p, 0, all);
        pool->deallocate(p, all);
    }
};

enum class resource_kind { tlsf, malloc, new_delete };

struct workload {
    const char* name;
    bool log_uniform;      // sizes log-uniform from 16 B to 32 KiB, else small mixed blocks
    double fill;           // live bytes as a share of the pool
};

const workload workloads[] = {
    {"small_10%", false, 0.10},
    {"small_55%", false, 0.55},
    {"log_uniform_16B-32KiB", true, 0.40},
};

class random_sizes {
public:
    explicit random_sizes(const workload& w, std::uint32_t seed) : log_uniform_(w.log_uniform), state_(seed) {}

    // Small mixed: 7 in 8 from 16 to 256 bytes, the rest up to 2 KiB.
    std::size_t next()
    {
        const std::uint32_t r = step();
        if (log_uniform_) {
            const double unit = static_cast<double>(r) / 4294967296.0;
            return static_cast<std::size_t>(16.0 * std::exp2(unit * 11.0));  // 2^4 .. 2^15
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
    bool log_uniform_;
    std::uint32_t state_;
};

struct block {
    void* p = nullptr;
    std::size_t size = 0;
};

// The live set: as many blocks as the workload's fill takes, each replaced in
// turn by a block of a new size.
class live_set {
public:
    live_set(std::pmr::memory_resource* resource, const workload& w)
        : resource_(resource), sizes_(w, 0x9e3779b9u)
    {
        std::size_t live_bytes = 0;
        while (live_bytes < static_cast<std::size_t>(w.fill * pool_size)) {
            const std::size_t size = sizes_.next();
            blocks_.push_back({resource_->allocate(size), size});
            live_bytes += size;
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

    // One release and one allocation; their time in clock ticks when `timed`.
    std::uint64_t replace_one(bool timed)
    {
        block& b = blocks_[sizes_.step() % blocks_.size()];
        const std::size_t size = sizes_.next();
        const std::uint64_t start = timed ? fine_clock::now() : 0;
        resource_->deallocate(b.p, b.size);
        b = {resource_->allocate(size), size};
        const std::uint64_t end = timed ? fine_clock::now() : 0;
        benchmark::DoNotOptimize(b.p);
        return end - start;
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
    random_sizes sizes_;
    std::vector<block> blocks_;
};

double percentile(const std::vector<std::uint64_t>& sorted, double share)
{
    const auto index = std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())));
    return static_cast<double>(sorted[index]) * fine_clock::nanoseconds_per_tick();
}

// What reading the clock costs within one timed pair (the median of empty pairs).
double clock_cost_ns()
{
    std::vector<std::uint64_t> empty(100000);
    for (auto& t : empty) {
        const std::uint64_t a = fine_clock::now();
        t = fine_clock::now() - a;
    }
    std::sort(empty.begin(), empty.end());
    return percentile(empty, 0.5);
}

void latency(benchmark::State& state, const workload& w, resource_kind kind)
{
    static malloc_resource glibc;
    counted_pool pool;
    std::pmr::memory_resource* resource = kind == resource_kind::tlsf     ? pool.pool.get()
                                          : kind == resource_kind::malloc ? static_cast<std::pmr::memory_resource*>(&glibc)
                                                                          : std::pmr::new_delete_resource();
    live_set live(resource, w);
    for (int i = 0; i < 20000; ++i) {
        live.replace_one(false);  // warm-up
    }
    std::vector<std::uint64_t> pairs;
    pairs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        pairs.push_back(live.replace_one(true));
    }
    // The mean of untimed pairs, free of the clock's cost and resolution.
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        live.replace_one(false);
    }
    const std::chrono::duration<double, std::nano> untimed = std::chrono::steady_clock::now() - start;
    state.counters["mean_ns"] = untimed.count() / static_cast<double>(pairs.size());

    std::sort(pairs.begin(), pairs.end());
    state.counters["median_ns"] = percentile(pairs, 0.5);
    state.counters["p99_ns"] = percentile(pairs, 0.99);
    state.counters["p99.9_ns"] = percentile(pairs, 0.999);
    state.counters["worst_ns"] = static_cast<double>(pairs.back()) * fine_clock::nanoseconds_per_tick();
    state.counters["clock_ns"] = clock_cost_ns();
    if (kind == resource_kind::tlsf) {
        state.counters["fallthroughs"] = static_cast<double>(pool.upstream.fallthroughs);
    }
}

void fragmentation(benchmark::State& state, const workload& w)
{
    for (auto _ : state) {
        counted_pool pool;
        {
            live_set live(pool.pool.get(), w);
            for (int i = 0; i < 1000000; ++i) {
                live.replace_one(false);
            }
            const auto statistics = vq::tlsf::tlsf_statistics_of(pool.pool->handle());
            state.counters["fill"] = static_cast<double>(live.live_bytes()) / pool_size;
            state.counters["largest_free/free"] =
                static_cast<double>(statistics.largest_free_block) /
                static_cast<double>(statistics.free_bytes + statistics.waiting_bytes);
            state.counters["free_blocks"] = static_cast<double>(statistics.free_blocks);
            state.counters["waiting_bytes"] = static_cast<double>(statistics.waiting_bytes);
        }
        state.counters["fallthroughs"] = static_cast<double>(pool.upstream.fallthroughs);
        state.counters["fallthrough_with_room"] = static_cast<double>(pool.upstream.with_room);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::pair<const char*, resource_kind> resources[] = {
        {"tlsf", resource_kind::tlsf}, {"malloc", resource_kind::malloc}, {"new_delete", resource_kind::new_delete}};
    for (const workload& w : workloads) {
        for (const auto& [name, kind] : resources) {
            benchmark::RegisterBenchmark((std::string("latency/") + w.name + "/" + name).c_str(), latency, w, kind)
                ->Iterations(500000)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("fragmentation/") + w.name).c_str(), fragmentation, w)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
