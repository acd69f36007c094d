#pragma once

#include "board/model/gpio_lines.hpp"

#include <mutex>
#include <string>
#include <vector>

// The stand-in side of the GPIO line reader: while an object lives it is the
// process-wide reader and answers from its script. Without a script it has
// no chip at all.
namespace vq::stm32mp1::testing {

class gpio_lines_stand_in final : public gpio_line_reader {
public:
    gpio_lines_stand_in();
    ~gpio_lines_stand_in() override;
    gpio_lines_stand_in(const gpio_lines_stand_in&) = delete;
    gpio_lines_stand_in& operator=(const gpio_lines_stand_in&) = delete;

    // A chip named `chip` whose lines read `values`, indexed by line offset.
    void script_chip(std::string chip, std::vector<int> values);
    // Every later read ends with `status` (after the chip was found).
    void script_failure(gpio_read_status status);
    // How many reads were asked for.
    int reads() const;

    gpio_read_status read_inputs(const char* chip, std::span<const unsigned> offsets,
                                 std::span<int> values) override;

private:
    mutable std::mutex mutex_;
    std::string chip_;
    std::vector<int> values_;
    gpio_read_status failure_ = gpio_read_status::ok;
    int reads_ = 0;
};

}  // namespace vq::stm32mp1::testing
