/*
 * Runs a Boost.Asio io_context on one round-robin real-time thread, so handlers posted to its
 * executor run one after another until the singleton is destroyed.
 */
#include "kestrel2/usb/hid_report_executor.hpp"

#include "vqcore/thread_name.hpp"

#include <cstdio>
#include <cstring>

#include <pthread.h>
#include <sched.h>

namespace VQ::Kestrel2 {

namespace {
constexpr int kReportThreadPriority = 1;
}

HIDReportExecutor& HIDReportExecutor::instance()
{
    static HIDReportExecutor executor;
    return executor;
}

// The thread starts last, when context_ and work_ exist. The work guard keeps context_.run() from
// returning while no handler is queued; stop() in the destructor ends it.
HIDReportExecutor::HIDReportExecutor() : work_(context_.get_executor()), thread_([this] { run(); }) {}

HIDReportExecutor::~HIDReportExecutor()
{
    context_.stop();
    if (thread_.joinable())
        thread_.join();
}

void HIDReportExecutor::run()
{
    sched_param parameters{};
    parameters.sched_priority = kReportThreadPriority;
    if (const int rc = pthread_setschedparam(pthread_self(), SCHED_RR, &parameters); rc != 0)
        std::fprintf(stderr, "HID Report Executor: could not set real-time priority: %s\n", std::strerror(rc));
    try {
        vq::thread::set_name("HID Report Executor");
    } catch (std::exception const&) {
        // An unnamed thread works just as well.
    }
    context_.run();
}

}  // namespace VQ::Kestrel2
