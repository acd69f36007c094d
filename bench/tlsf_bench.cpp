// Allocation and release of mixed sizes through the TLSF pool, the new/delete
// resource and glibc malloc, with a steady set of live blocks (as the play
// engines' containers keep). Every benchmark is repeated; the aggregates give
// the median and the worst repetition ("_median", "_max"), and the latency
// benchmarks also give the median, 99th percentile and worst single operation.

#include "base/tlsf/tlsf_memory_resource.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// glibc malloc behind the memory-resource interface.
class malloc_resource : public std::pmr::memory_resource {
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

enum class resource_kind { tlsf, new_delete, malloc };

std::pmr::memory_resource* resource_of(resource_kind kind)
{
    static malloc_resource malloc_backed;
    switch (kind) {
    case resource_kind::tlsf: return vq::tlsf::global_memory_resource;
    case resource_kind::new_delete: return std::pmr::new_delete_resource();
    case resource_kind::malloc: return &malloc_backed;
    }
    return nullptr;
}

constexpr std::size_t live_blocks = 256;
constexpr std::size_t plan_length = 4096;

// A fixed plan of (slot to replace, new size): mostly small blocks of 16 to
// 256 bytes, one in eight up to 4 KiB.
struct step {
    std::uint16_t slot;
    std::uint16_t size;
};

const std::vector<step>& plan()
{
    static const std::vector<step> steps = [] {
        std::vector<step> made;
        std::uint32_t state = 0x9e3779b9;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        for (std::size_t i = 0; i < plan_length; ++i) {
            const std::uint32_t r = next();
            const auto size = r % 8 == 0 ? 16 + (r >> 8) % 4080 : 16 + (r >> 8) % 240;
            made.push_back({static_cast<std::uint16_t>(next() % live_blocks), static_cast<std::uint16_t>(size)});
        }
        return made;
    }();
    return steps;
}

struct block {
    void* p;
    std::size_t size;
};

class live_set {
public:
    explicit live_set(std::pmr::memory_resource* resource) : resource_(resource)
    {
        for (std::size_t i = 0; i < live_blocks; ++i) {
            blocks_[i] = {resource_->allocate(plan()[i].size), plan()[i].size};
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

    void release(std::size_t slot) { resource_->deallocate(blocks_[slot].p, blocks_[slot].size); }
    void allocate(std::size_t slot, std::size_t size)
    {
        blocks_[slot] = {resource_->allocate(size), size};
        benchmark::DoNotOptimize(blocks_[slot].p);
    }

private:
    std::pmr::memory_resource* resource_;
    std::array<block, live_blocks> blocks_{};
};

void mixed_alloc_free(benchmark::State& state, resource_kind kind)
{
    live_set live(resource_of(kind));
    std::size_t i = 0;
    for (auto _ : state) {
        const step& s = plan()[i];
        live.release(s.slot);
        live.allocate(s.slot, s.size);
        i = (i + 1) % plan_length;
    }
    state.SetItemsProcessed(state.iterations());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Times every single allocation and release.
void operation_latency(benchmark::State& state, resource_kind kind)
{
    using clock = std::chrono::steady_clock;
    live_set live(resource_of(kind));
    std::vector<std::int64_t> nanoseconds;
    nanoseconds.reserve(2 * static_cast<std::size_t>(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        const step& s = plan()[i];
        const auto start = clock::now();
        live.release(s.slot);
        const auto released = clock::now();
        live.allocate(s.slot, s.size);
        const auto allocated = clock::now();
        nanoseconds.push_back((released - start).count());
        nanoseconds.push_back((allocated - released).count());
        i = (i + 1) % plan_length;
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    state.counters["median_ns"] = static_cast<double>(nanoseconds[nanoseconds.size() / 2]);
    state.counters["p99_ns"] = static_cast<double>(nanoseconds[nanoseconds.size() * 99 / 100]);
    state.counters["worst_ns"] = static_cast<double>(nanoseconds.back());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::pair<const char*, resource_kind> resources[] = {
        {"tlsf", resource_kind::tlsf}, {"new_delete", resource_kind::new_delete}, {"malloc", resource_kind::malloc}};
    for (const auto& [name, kind] : resources) {
        benchmark::RegisterBenchmark((std::string("mixed_alloc_free/") + name).c_str(), mixed_alloc_free, kind)
            ->Repetitions(10)
            ->ComputeStatistics("max", maximum)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("operation_latency/") + name).c_str(), operation_latency, kind)
            ->Iterations(200000)
            ->Repetitions(5)
            ->ComputeStatistics("max", maximum)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
