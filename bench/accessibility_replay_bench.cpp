// The keyboard's whole accessibility description, replayed by the hub when
// the screen reader connects (Event thread): time per replay, allocations
// beyond the copies that the send function makes, and the bytes that the
// replay puts on the host link.
//
// Goal: the hub allocates nothing per record; the send function's copy of a
// record (its texts) is the only allocation.

#include "allocation_counter.hpp"
#include "device/pmx_mk3/controls_table.hpp"
#include "protocol/device/msgpack_sender.hpp"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace vq::odr;
using renderer::accessibility_hub;

// Counts the bytes of each whole message, length word included.
class counting_message_sender final : public transport::abstract_message_sender {
public:
    explicit counting_message_sender(std::uint64_t& bytes) : bytes_(bytes) {}
    bool send_message(const std::byte*, std::size_t size) override
    {
        bytes_ += size;
        return true;
    }

private:
    std::uint64_t& bytes_;
};

// The hub of the keyboard, enabled, whose send function copies each record as
// the application's does.
struct replaying_hub {
    replaying_hub()
    {
        renderer::pmx_mk3::describe_controls(*hub);
        hub->set_enabled(true);
    }
    void replay()
    {
        hub->set_status({true});
        hub->set_status({false});
    }

    std::uint64_t records = 0;
    std::vector<protocol::accessibility_event>* kept = nullptr;
    std::shared_ptr<accessibility_hub> hub =
        std::make_shared<accessibility_hub>([this](const protocol::accessibility_event& event) {
            protocol::accessibility_event copy(event);
            benchmark::DoNotOptimize(copy);
            ++records;
            if (kept) {
                kept->push_back(std::move(copy));
            }
        });
};

void accessibility_replay(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    replaying_hub replaying;

    // One replay kept: the allocations of copying its records, and its bytes.
    std::vector<protocol::accessibility_event> records;
    replaying.kept = &records;
    replaying.replay();
    replaying.kept = nullptr;
    const std::uint64_t before_copies = vq::bench::allocation_count();
    for (const auto& record : records) {
        protocol::accessibility_event copy(record);
        benchmark::DoNotOptimize(copy);
    }
    const std::uint64_t copy_allocations = vq::bench::allocation_count() - before_copies;
    std::uint64_t bytes = 0;
    protocol::msgpack_sender link;
    link.set_message_sender(std::make_unique<counting_message_sender>(bytes));
    for (const auto& record : records) {
        link.accessibility_event(record);
    }

    for (int warm_up = 0; warm_up < 10; ++warm_up) {
        replaying.replay();
    }
    replaying.records = 0;
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        replaying.replay();
    }
    const std::uint64_t allocations = vq::bench::allocation_count() - before;
    const auto replays = static_cast<double>(state.iterations());

    state.counters["records"] = benchmark::Counter(static_cast<double>(replaying.records) / replays);
    state.counters["link_bytes"] = benchmark::Counter(static_cast<double>(bytes));
    state.counters["copy_allocations"] = benchmark::Counter(static_cast<double>(copy_allocations));
    state.counters["hub_allocations"] =
        benchmark::Counter(static_cast<double>(allocations) / replays - static_cast<double>(copy_allocations));
    state.counters["c_heap_counted"] = benchmark::Counter(vq::bench::counts_c_heap() ? 1 : 0);
    state.SetItemsProcessed(static_cast<std::int64_t>(replaying.records));
}
BENCHMARK(accessibility_replay)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
