// The control channel's round trip to the coprocessor as the self tester
// measures it: each iteration is one self-test run (stages 0 to 128) through
// the intercore I/O, the simulated rpmsg bus and the coprocessor simulator.
// The counters are the self tester's own statistics in nanoseconds: the A7
// latencies (request written to reply handled) and the intervals between the
// coprocessor's time stamps; mean and median of the last run, the largest
// maximum and the smallest minimum over all runs.

#include "app/core/event_thread.hpp"
#include "app/io/io_mediator.hpp"
#include "base/os/testing/board_environment.hpp"
#include "base/thread/manual_reset_event.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "board/selftest/self_tester.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

namespace {

using namespace vq::odr::renderer;

class no_application final : public io_mediator_client {
public:
    void handleMIDIPacket(const midi::universal_packet&) override {}
    void handleMIDISysex7(std::uint8_t, const midi::sysex7&) override {}
    void dispatchIntercoreCommand(std::span<const std::byte>) override {}
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent&) override {}
    void dispatchOnMainThread(vq::nonnull_function<void()>) override {}
};

// The coprocessor link of the application, running against the simulator.
struct coprocessor_link {
    coprocessor_link() : bus(simulator)
    {
        board.write_board_file("/.lumeros-version", "1.0.0\n");
        simulator.connect(bus);
        events.start_thread(true);
        mediator->setIntercoreIO(&io);
        mediator->setSelfTester(&tester);
        io.openChannels();
        io.start({}, gate, false);
        gate->set();
    }
    ~coprocessor_link()
    {
        io.stopIOThread();
        io.stopMIDIThread();
        events.stop(true);
        mediator->setIntercoreIO(nullptr);
        mediator->setSelfTester(nullptr);
    }

    vq::os::testing::board_environment board;
    vq::stm32mp1::sim::coprocessor_simulator simulator;
    vq::stm32mp1::sim::simulated_rpmsg_bus bus;
    event_thread events;
    std::shared_ptr<IOMediator> mediator =
        std::make_shared<IOMediator>(events.context(), std::make_shared<no_application>());
    std::shared_ptr<manual_reset_event> gate = std::make_shared<manual_reset_event>();
    STMIntercoreIO io{mediator, std::make_shared<PMXMk3FirmwareController>(mediator, nullptr), events.context()};
    SelfTester tester{mediator};
};

void self_test_round_trip(benchmark::State& state)
{
    coprocessor_link link;
    double a7_max = 0;
    double m4_max = 0;
    double a7_min = std::numeric_limits<double>::max();
    double m4_min = std::numeric_limits<double>::max();
    for (auto _ : state) {
        link.tester.start();
        while (link.tester.running()) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        state.PauseTiming();
        QCoreApplication::processEvents();  // the tester's own statistics lines
        const latency_statistics a7 = link.tester.a7Statistics();
        const latency_statistics m4 = link.tester.m4Statistics();
        a7_max = std::max(a7_max, a7.maximum);
        m4_max = std::max(m4_max, m4.maximum);
        a7_min = std::min(a7_min, a7.minimum);
        m4_min = std::min(m4_min, m4.minimum);
        state.counters["a7_mean_ns"] = a7.mean;
        state.counters["a7_median_ns"] = a7.median;
        state.counters["m4_mean_ns"] = m4.mean;
        state.counters["m4_median_ns"] = m4.median;
        state.ResumeTiming();
    }
    state.counters["a7_max_ns"] = a7_max;
    state.counters["a7_min_ns"] = a7_min;
    state.counters["m4_max_ns"] = m4_max;
    state.counters["m4_min_ns"] = m4_min;
    state.SetItemsProcessed(state.iterations() * (SelfTester::last_stage + 1));
}
BENCHMARK(self_test_round_trip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
