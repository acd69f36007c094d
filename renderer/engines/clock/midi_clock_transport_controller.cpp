#include "engines/clock/midi_clock_transport_controller.hpp"

#include "engines/clock/midi_clock.hpp"

#include <boost/asio/post.hpp>

#include <utility>

namespace vq::odr::renderer {

midi_clock_transport_controller::midi_clock_transport_controller(made_by_clock, std::weak_ptr<midi_clock> clock)
    : clock_(std::move(clock))
{
}

midi_clock_transport_controller::~midi_clock_transport_controller()
{
    const auto clock = clock_.lock();
    if (!clock) {
        return;
    }
    if (clock->context_.get_executor().running_in_this_thread()) {
        clock->stop_request(this);
        return;
    }
    // Another thread must not touch the clock: its loop drops the entry, so
    // the set never keeps the address of a request that is gone.
    boost::asio::post(clock->context_, [weak = clock_, request = static_cast<const void*>(this)] {
        if (const auto owner = weak.lock()) {
            owner->stop_request(static_cast<const midi_clock_transport_controller*>(request));
        }
    });
}

void midi_clock_transport_controller::start()
{
    if (const auto clock = clock_.lock()) {
        clock->start_request(this);
    }
}

void midi_clock_transport_controller::resume()
{
    if (const auto clock = clock_.lock()) {
        clock->resume_request(this);
    }
}

void midi_clock_transport_controller::stop()
{
    if (const auto clock = clock_.lock()) {
        clock->stop_request(this);
    }
}

}  // namespace vq::odr::renderer
