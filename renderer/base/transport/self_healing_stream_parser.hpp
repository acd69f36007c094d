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
// The parser, its timer and its hooks belong to the event loop given at
// construction and are used only on that loop's thread.
namespace vq::odr::transport {

class self_healing_stream_parser : public stream_parser {
public:
    static constexpr std::chrono::nanoseconds silence_limit{2'000'000'000};
    static constexpr std::chrono::nanoseconds check_interval{2'200'000'000};

    explicit self_healing_stream_parser(boost::asio::io_context& loop);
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

    boost::asio::steady_timer timer_;
    std::int64_t last_activity_ = 0;
    bool timer_armed_ = false;
    // Set when the parser is destroyed; every pending timer wait holds a copy.
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
};

}  // namespace vq::odr::transport
