#pragma once

#include "board/rpmsg/rpmsg_endpoint.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// What the readers do with every block they receive from a pipe.
namespace vq::diagnostics {

class abstract_validator {
public:
    virtual ~abstract_validator() = default;

    // Takes the next block of the pipe; false when the stream is broken and
    // the reader must end.
    virtual bool consume(std::span<const std::byte> data) = 0;
};

// Checks that everything received since the start is the test stream: values
// may be split across blocks in any way.
class iota_receive_validator final : public abstract_validator {
public:
    // Logs the first value out of sequence with a dump of its block at
    // critical level and returns false.
    bool consume(std::span<const std::byte> data) override;

private:
    std::uint32_t expected_ = 0;
    std::vector<std::byte> pending_;  // the start of a value split across blocks
};

// Writes every block back on Sync IN.
class echo_validator final : public abstract_validator {
public:
    explicit echo_validator(stm32mp1::rpmsg_endpoint& endpoint) : endpoint_(endpoint) {}

    // A failed write is logged; the pipe is read on all the same.
    bool consume(std::span<const std::byte> data) override;

private:
    stm32mp1::rpmsg_endpoint& endpoint_;
};

// An echo_validator on `endpoint` with `echo`, else an iota_receive_validator.
std::unique_ptr<abstract_validator> make_validator(bool echo, stm32mp1::rpmsg_endpoint& endpoint);

}  // namespace vq::diagnostics
