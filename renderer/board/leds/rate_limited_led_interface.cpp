/*
 * Puts a timer between a flush and its reports: flush only notifies the timer, whose function
 * takes the marks and sends those groups. Changes made before it runs leave together.
 */
#include "board/leds/rate_limited_led_interface.hpp"

namespace vq::stm32mp1::pmx_mk3 {

rate_limited_led_interface::rate_limited_led_interface(boost::asio::io_context& loop,
                                                       std::shared_ptr<hid_report_sender> sender, bool switched_on,
                                                       std::uint8_t key_count)
    : led_interface(std::move(sender), switched_on, key_count),
      timer_(loop, make_compression_timer_function(), send_delay, minimum_send_interval)
{
}

void rate_limited_led_interface::flush(bool force)
{
    if (!switched_on()) {
        return;
    }
    timer_.notify(force ? vq::asio::notify_mode::execute_now : vq::asio::notify_mode::timed);
}

std::function<void()> rate_limited_led_interface::make_compression_timer_function()
{
    // `force` does not reach this function, so a forced run with nothing marked sends nothing.
    return [this] {
        if (switched_on()) {
            send_groups(take_dirty_groups());
        }
    };
}

}  // namespace vq::stm32mp1::pmx_mk3
