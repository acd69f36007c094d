#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <functional>

// Keeps the read loop of a coprocessor channel from spinning when its reads
// keep failing. A read loop asks it what to do after each completed read:
//
//     if (!error) { pacer.read_succeeded(); ...; start_read(); }
//     else if (error != operation_aborted) {
//         if (pacer.read_failed(error, [this] { start_read(); })) log(error);
//     }
//
// The first failure of a run is logged by the caller; the others are not.
// The next read starts after a pause that doubles with each failure of the
// run (10 ms up to 1 s). A read on a descriptor that is not open can never
// succeed, so the loop stops there. Belongs to the loop's event loop: all
// calls on its thread.
namespace vq::stm32mp1 {

class read_failure_pacer {
public:
    static constexpr std::chrono::milliseconds first_pause{10};
    static constexpr std::chrono::milliseconds longest_pause{1000};

    // `first` replaces the first pause for a harness that cannot wait (a
    // fuzz target); the pauses still double up to the longest.
    explicit read_failure_pacer(boost::asio::io_context& context, std::chrono::milliseconds first = first_pause);

    read_failure_pacer(const read_failure_pacer&) = delete;
    read_failure_pacer& operator=(const read_failure_pacer&) = delete;

    void read_succeeded() { failures_ = 0; }

    // Arranges the next read after a failed one (not a cancellation): runs
    // `restart_read` after the pause, or never when the descriptor is not
    // open. True when the caller should log this failure.
    bool read_failed(const boost::system::error_code& error, std::function<void()> restart_read);

    // Failed reads in the current run.
    unsigned failures() const { return failures_; }

private:
    boost::asio::steady_timer timer_;
    std::chrono::milliseconds first_;
    unsigned failures_ = 0;
};

}  // namespace vq::stm32mp1
