#pragma once

#include "base/transport/stream_parser.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstdint>
#include <memory>

// A stream parser that drops a half-received frame once no byte of it has
// arrived for two seconds, so that a sender that gave up halfway cannot
// leave the stream out of step for good: the next byte after the drop is read
// as the start of a new length word.
//
// Setting VQ_ODR_DISABLE_SELF_HEALING_PARSER (read once at program start)
// makes every such parser behave like a plain stream_parser.
//
// The timer runs only while a frame is unfinished at the end of a chunk: a
// frame that arrives whole costs no timer call, and a timer wait that is
// already pending is reused for the next unfinished frame rather than set
// again (it checks the silence when it expires and waits once more if bytes
// came meanwhile).
//
// A buffer that grew for a large frame is given back by the same timer once
// the stream has been silent for the silence limit; with self-healing switched
// off it is kept, as by a plain stream_parser.
//
// The parser, its timer and its hooks belong to the event loop given at
// construction and are used only on that loop's thread.
namespace vq::odr::transport {

struct self_healing_timing {
    // Silence after which a half-received frame is dropped.
    std::chrono::nanoseconds silence_limit{2'000'000'000};
    // How often the silence is checked.
    std::chrono::nanoseconds check_interval{2'200'000'000};
};

class self_healing_stream_parser : public stream_parser {
public:
    using timing = self_healing_timing;

    // The timing is the product's unless a test shortens it.
    explicit self_healing_stream_parser(boost::asio::io_context& loop, timing settings = {});
    ~self_healing_stream_parser() override;

    // Whether the process-wide switch left self-healing on.
    static bool enabled() noexcept;

protected:
    void on_frame_started() override;
    void on_frame_continued() override;
    void on_frame_completed() override;

private:
    void note_activity();
    void arm();
    void on_timer(const boost::system::error_code& error);

    const timing timing_;
    boost::asio::steady_timer timer_;
    std::int64_t last_activity_ = 0;
    // An unfinished frame is being guarded.
    bool timer_armed_ = false;
    // A timer wait is pending (it may have been started for an earlier frame).
    bool wait_pending_ = false;
    // Set when the parser is destroyed; every pending timer wait holds a copy.
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
};

}  // namespace vq::odr::transport
