/*
 * Reads lines through libgpiod and lets another reader take its place at run time. Each read opens
 * the chip, requests the lines, fetches the values and gives everything back, so no state is kept
 * between calls. The replacement is a single atomic pointer, where null selects libgpiod.
 */
#include "board/model/gpio_lines.hpp"

#include <gpiod.h>

#include <atomic>
#include <memory>

namespace vq::stm32mp1 {
namespace {

// Lets unique_ptr close the chip on each return path after a successful open.
struct chip_closer {
    void operator()(gpiod_chip* chip) const { gpiod_chip_close(chip); }
};

class libgpiod_line_reader final : public gpio_line_reader {
public:
    gpio_read_status read_inputs(const char* chip_name, std::span<const unsigned> offsets,
                                 std::span<int> values) override
    {
        // The bulk read gets only a pointer and writes one int per line, so the room is checked
        // here.
        if (values.size() < offsets.size()) {
            return gpio_read_status::read_failed;
        }
        const std::unique_ptr<gpiod_chip, chip_closer> chip(gpiod_chip_open_lookup(chip_name));
        if (!chip) {
            return gpio_read_status::no_chip;
        }
        gpiod_line_bulk bulk;
        gpiod_line_bulk_init(&bulk);
        if (gpiod_chip_get_lines(chip.get(), const_cast<unsigned*>(offsets.data()),
                                 static_cast<unsigned>(offsets.size()), &bulk) != 0) {
            return gpio_read_status::lines_unavailable;
        }
        gpio_read_status status = gpio_read_status::ok;
        if (gpiod_line_request_bulk_input(&bulk, "gpioget") != 0) {
            status = gpio_read_status::request_failed;
        } else if (gpiod_line_get_value_bulk(&bulk, values.data()) != 0) {
            status = gpio_read_status::read_failed;
        }
        // Releases the lines while the chip is still open; the chip closes when the function
        // returns.
        gpiod_line_release_bulk(&bulk);
        return status;
    }
};

std::atomic<gpio_line_reader*>& installed()
{
    static std::atomic<gpio_line_reader*> reader{nullptr};
    return reader;
}

}  // namespace

gpio_line_reader& gpio_lines()
{
    static libgpiod_line_reader libgpiod;
    // The acquire pairs with the release in install_gpio_line_reader, so a reader seen here is
    // seen with the state it had when installed.
    gpio_line_reader* reader = installed().load(std::memory_order_acquire);
    return reader != nullptr ? *reader : libgpiod;
}

void detail::install_gpio_line_reader(gpio_line_reader* reader)
{
    installed().store(reader, std::memory_order_release);
}

}  // namespace vq::stm32mp1
