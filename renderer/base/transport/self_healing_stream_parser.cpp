#include "base/transport/self_healing_stream_parser.hpp"

#include "base/system/system.hpp"
#include "base/util/environment.hpp"

#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

namespace vq::odr::transport {

namespace {

const bool self_healing_disabled = vq::util::getenv_flag("VQ_ODR_DISABLE_SELF_HEALING_PARSER");

}  // namespace

self_healing_stream_parser::self_healing_stream_parser(boost::asio::io_context& loop, timing settings)
    : timing_(settings), timer_(loop)
{
}

self_healing_stream_parser::~self_healing_stream_parser()
{
    *destroyed_ = true;
    timer_.cancel();
}

bool self_healing_stream_parser::enabled() noexcept
{
    return !self_healing_disabled;
}

void self_healing_stream_parser::on_frame_started()
{
    note_activity();
}

void self_healing_stream_parser::on_frame_continued()
{
    note_activity();
}

void self_healing_stream_parser::on_frame_completed()
{
    // A pending wait is left to find the flag clear, or to guard the next
    // unfinished frame.
    timer_armed_ = false;
}

void self_healing_stream_parser::note_activity()
{
    if (self_healing_disabled) {
        return;
    }
    last_activity_ = vq::system::coarse_monotonic_now();
    if (!timer_armed_) {
        timer_armed_ = true;
        if (!wait_pending_) {
            arm();
        }
    }
}

void self_healing_stream_parser::arm()
{
    using clock = boost::asio::steady_timer::clock_type;
    const auto now = clock::now();
    const auto interval = std::chrono::duration_cast<clock::duration>(timing_.check_interval);
    timer_.expires_at(now > clock::time_point::max() - interval ? clock::time_point::max() : now + interval);
    wait_pending_ = true;
    timer_.async_wait([this, destroyed = destroyed_](const boost::system::error_code& error) {
        if (!*destroyed) {
            on_timer(error);
        }
    });
}

void self_healing_stream_parser::on_timer(const boost::system::error_code& error)
{
    wait_pending_ = false;
    if (error == boost::asio::error::operation_aborted) {
        return;
    }
    if (error) {
        spdlog::error("self_healing_stream_parser: error in parser reset timer: {} ({})", error.message(),
                      error.value());
        return;
    }
    const bool quiet = vq::system::coarse_monotonic_now() - last_activity_ >= timing_.silence_limit.count();
    if (timer_armed_) {
        if (quiet) {
            reset();
            timer_armed_ = false;
        } else {
            arm();
        }
    } else if (buffer_capacity() > initial_buffer_capacity) {
        // A buffer grown for large frames is kept while they keep coming.
        if (quiet) {
            release_grown_buffer();
        } else {
            arm();
        }
    }
}

}  // namespace vq::odr::transport
