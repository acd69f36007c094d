#pragma once

#include "base/asio/rate_limited_compression_timer.hpp"
#include "board/leds/led_interface.hpp"

#include <boost/asio/io_context.hpp>

#include <functional>

namespace vq::stm32mp1::pmx_mk3 {

// The LED interface the application uses: a flush schedules the send 300 µs
// after the first change of a burst, but never sooner than 10 ms after the
// previous send, so the LEDs cost at most three reports per 10 ms however
// often they change. A forced flush sends at once, but only what changed.
// Belongs to the Event thread, whose loop runs the timer.
class alignas(64) rate_limited_led_interface final : public led_interface {
public:
    static constexpr std::chrono::nanoseconds send_delay{300000};
    static constexpr std::chrono::nanoseconds minimum_send_interval{10000000};

    rate_limited_led_interface(boost::asio::io_context& loop, std::shared_ptr<hid_report_sender> sender,
                               bool switched_on, std::uint8_t key_count);

    void flush(bool force) override;

private:
    std::function<void()> make_compression_timer_function();

    vq::asio::rate_limited_compression_timer timer_;
};

}  // namespace vq::stm32mp1::pmx_mk3
