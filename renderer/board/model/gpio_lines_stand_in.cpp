/*
 * Answers line reads from scripted values and counts them, under one mutex so that a test can
 * change the script while another thread reads.
 */
#include "board/model/gpio_lines_stand_in.hpp"

namespace vq::stm32mp1::testing {

gpio_lines_stand_in::gpio_lines_stand_in()
{
    detail::install_gpio_line_reader(this);
}

gpio_lines_stand_in::~gpio_lines_stand_in()
{
    detail::install_gpio_line_reader(nullptr);
}

void gpio_lines_stand_in::script_chip(std::string chip, std::vector<int> values)
{
    std::lock_guard lock(mutex_);
    chip_ = std::move(chip);
    values_ = std::move(values);
}

void gpio_lines_stand_in::script_failure(gpio_read_status status)
{
    std::lock_guard lock(mutex_);
    failure_ = status;
}

int gpio_lines_stand_in::reads() const
{
    std::lock_guard lock(mutex_);
    return reads_;
}

gpio_read_status gpio_lines_stand_in::read_inputs(const char* chip, std::span<const unsigned> offsets,
                                                  std::span<int> values)
{
    std::lock_guard lock(mutex_);
    ++reads_;
    // The chip name is checked before the scripted failure, so a test needs script_chip as well to
    // see that failure.
    if (chip_.empty() || chip_ != chip) {
        return gpio_read_status::no_chip;
    }
    if (failure_ != gpio_read_status::ok) {
        return failure_;
    }
    for (size_t i = 0; i < offsets.size(); ++i) {
        // Values before the failing offset have already been written when this returns.
        if (offsets[i] >= values_.size() || i >= values.size()) {
            return gpio_read_status::lines_unavailable;
        }
        values[i] = values_[offsets[i]];
    }
    return gpio_read_status::ok;
}

}  // namespace vq::stm32mp1::testing
