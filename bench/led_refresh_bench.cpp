// A page's LED refresh as the clients make it: the instance delegate on the
// parameter page with its transport and page lights, through the LED
// hardware controller, with the accessibility hub attached, onto the
// rate-limited LED interface. "pairs" is the LEDs written per
// refresh, "allocations" per refresh once warmed up (goal 0). The burst runs
// a refresh every millisecond for a second; "reports_per_second" must stay
// within "report_limit_per_second" (three reports per 10 ms).

#include "allocation_counter.hpp"
#include "counting_report_sender.hpp"
#include "board/leds/rate_limited_led_interface.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using vq::stm32mp1::pmx_mk3::rate_limited_led_interface;
namespace renderer = vq::odr::renderer;

using counting_sender = vq::bench::counting_report_sender;

// Counts the LEDs a refresh hands to the hardware controller.
class counting_controller final : public renderer::abstract_led_hardware_controller {
public:
    explicit counting_controller(std::shared_ptr<renderer::abstract_led_hardware_controller> controller)
        : controller_(std::move(controller))
    {
    }
    // Adds up the list lengths and then passes the same lists on unchanged, so the wrapped
    // controller does its full work inside the measurement. An empty list adds nothing to the
    // count but is still forwarded.
    void set_led_groups(std::span<const std::span<const renderer::led_entry>> lists) override
    {
        for (const auto& list : lists) {
            pairs += list.size();
        }
        controller_->set_led_groups(lists);
    }
    // Runs on over the object's whole life and is not reset, so a reader that wants one stretch
    // takes the difference of two readings, as led_page_refresh does after its warm-up.
    std::uint64_t pairs = 0;

private:
    std::shared_ptr<renderer::abstract_led_hardware_controller> controller_;
};

// The hub with a control for every button light.
std::shared_ptr<renderer::accessibility_hub> make_hub()
{
    // The callback drops every accessibility event, which keeps the hub in the refresh path
    // without an output behind it.
    auto hub = std::make_shared<renderer::accessibility_hub>([](const vq::odr::protocol::accessibility_event&) {});
    std::vector<renderer::accessible_control> controls;
    // The bound is inclusive: ids 0 to 50 give 51 controls, stop_button (8) among them.
    for (std::uint32_t id = 0; id <= 50; ++id) {
        controls.push_back({0, id, renderer::normal_layer, renderer::accessibility_control_state::no_state, "control",
                            renderer::accessibility_control_type::button, true});
    }
    hub->set_controls(renderer::accessibility_control_model(controls));
    return hub;
}

// A host instance playing, with two plug-ins and edit possibilities.
renderer::pmx::instance_client_models make_instance()
{
    auto state = std::make_shared<vq::odr::pmx::instance::instance_client_state>();
    // A reference into the shared state, so the assignments below change the object that the
    // returned models hold.
    auto& host = state->host_owned_state();
    host.browser_enabled = true;
    host.transport_section_state = vq::odr::pmx::instance::transport_section_state{
        vq::odr::pmx::instance::transport_state::playing, vq::odr::pmx::instance::recording_state::off,
        vq::odr::pmx::instance::toggle_state::off, vq::odr::pmx::instance::toggle_state::on, std::nullopt, std::nullopt};
    host.undo_state = vq::odr::pmx::instance::undo_state{true, false};
    host.quantize_state = vq::odr::pmx::instance::quantize_state{true, true};
    auto chain = std::make_shared<vq::odr::models::plugin_chain_model>();
    // Two default-constructed plug-ins; only their number is set here.
    chain->data().plugins.resize(2);
    return {state,
            std::make_shared<vq::odr::models::device_parameter_page_model>(),
            std::make_shared<vq::odr::models::device_browser_model>(),
            chain,
            std::make_shared<vq::odr::models::fluxplay_model>(),
            std::make_shared<renderer::pmx::parameter_list_edit_state>()};
}

// Stop, whose light brightens while it is held.
constexpr std::uint32_t stop_button = 8;

// The members are initialised in the order they are declared, and the initialisers use earlier
// members: leds needs loop and sender, controller needs leds, delegate needs controller and
// buttons. Destruction goes the other way, so the loop outlives everything built on it. Reordering
// the fields would break both.
struct page {
    page()
    {
        delegate.set_led_page(2);
        delegate.set_page_leds(true);
        delegate.set_transport_leds(true);
    }

    // No thread runs this loop by itself; handlers run only while a benchmark calls run_for or
    // poll on it.
    boost::asio::io_context loop;
    std::shared_ptr<counting_sender> sender = std::make_shared<counting_sender>();
    std::shared_ptr<rate_limited_led_interface> leds =
        std::make_shared<rate_limited_led_interface>(loop, sender, true, 88);
    std::shared_ptr<counting_controller> controller = std::make_shared<counting_controller>(
        std::make_shared<renderer::pmx_mk3::led_hardware_controller>(leds, make_hub(), 88));
    std::shared_ptr<renderer::pmx_mk3::button_states> buttons = std::make_shared<renderer::pmx_mk3::button_states>();
    renderer::pmx_mk3::instance_client_delegate delegate{
        controller, buttons, std::make_shared<renderer::pmx_mk3::erp_touch_state>(),
        std::make_shared<vq::odr::models::device_plugin_chain_model>(), make_instance()};
};

void led_page_refresh(benchmark::State& state)
{
    page p;
    // Warm-up, so that allocations made only by the first refreshes fall before the counter is
    // read.
    for (int i = 0; i < 100; ++i) {
        p.delegate.refresh_leds();
    }
    // Gives sends pending from the warm-up time to leave. The loop is not run again in this
    // function, so its handlers add neither time nor allocations to the figures below.
    p.loop.run_for(30ms);

    const std::uint64_t pairs_before = p.controller->pairs;
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        p.buttons->set(stop_button, (state.iterations() & 1) != 0);
        p.delegate.refresh_leds();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - before) / iterations);
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(p.controller->pairs - pairs_before) / iterations);
}
BENCHMARK(led_page_refresh);

void led_refresh_burst(benchmark::State& state)
{
    constexpr auto refresh_interval = 1ms;
    constexpr auto burst = 1s;
    constexpr auto minimum_interval =
        std::chrono::duration_cast<clock_type::duration>(rate_limited_led_interface::minimum_send_interval);

    page p;
    clock_type::duration elapsed{};
    bool held = false;
    for (auto _ : state) {
        const auto start = clock_type::now();
        // The due times advance from the start and not from the current time, so a late refresh is
        // followed by the next without a wait and a burst stays at 1 s / 1 ms = 1000 refreshes.
        for (auto due = start; due < start + burst; due += refresh_interval) {
            while (clock_type::now() < due) {
                // An io_context that has run out of work is stopped, and poll would then return at
                // once without running later handlers; restart clears that state.
                p.loop.restart();
                p.loop.poll();
            }
            held = !held;
            p.buttons->set(stop_button, held);
            p.delegate.refresh_leds();
        }
        // Two more intervals let reports still waiting after the last refresh go out and be
        // counted. This time is part of elapsed too, so reports and time cover the same span.
        const auto drain_until = clock_type::now() + 2 * minimum_interval;
        while (clock_type::now() < drain_until) {
            p.loop.restart();
            p.loop.poll();
        }
        elapsed += clock_type::now() - start;
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // The division of two durations yields whole intervals, rounded down; one more per iteration
    // allows for a send at both ends of a burst. With a 10 ms interval and 2.038 s elapsed over
    // two iterations, that is 3 * (203 + 2) = 615 reports, or about 302 per second.
    const double limit = 3.0 * (static_cast<double>(elapsed / minimum_interval) + state.iterations());
    state.counters["reports_per_second"] = benchmark::Counter(static_cast<double>(p.sender->reports) / seconds);
    state.counters["report_limit_per_second"] = benchmark::Counter(limit / seconds);
    // Compares total counts, not rates; reaching the limit exactly still passes.
    if (static_cast<double>(p.sender->reports) > limit) {
        state.SkipWithError("LED reports exceed three per 10 ms");
    }
}
// The iteration count is fixed because each one lasts over a second by design, and wall-clock time
// is reported to match the steady-clock pacing.
BENCHMARK(led_refresh_burst)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
