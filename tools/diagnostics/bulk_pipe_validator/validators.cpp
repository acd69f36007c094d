#include "diagnostics/bulk_pipe_validator/validators.hpp"

#include "diagnostics/bulk_pipe_validator/host_data_endpoint.hpp"
#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"

#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

namespace vq::diagnostics {

bool iota_receive_validator::consume(std::span<const std::byte> data)
{
    pending_.insert(pending_.end(), data.begin(), data.end());
    const std::size_t whole = pending_.size() - pending_.size() % sizeof(std::uint32_t);
    for (std::size_t offset = 0; offset < whole; offset += sizeof(std::uint32_t)) {
        const std::uint32_t value = load_little_endian(pending_.data() + offset);
        if (value != expected_) {
            spdlog::critical("iota_receive_validator out of sync: {:x}, but {:x} expected", value, expected_);
            spdlog::critical("validating range: {:x}", spdlog::to_hex(data.data(), data.data() + data.size(), 32));
            return false;
        }
        ++expected_;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
    return true;
}

bool echo_validator::consume(std::span<const std::byte> data)
{
    write_all(data, endpoint_);
    spdlog::info("echoed reply: {} bytes", data.size());
    return true;
}

std::unique_ptr<abstract_validator> make_validator(bool echo, stm32mp1::rpmsg_endpoint& endpoint)
{
    if (echo) {
        return std::make_unique<echo_validator>(endpoint);
    }
    return std::make_unique<iota_receive_validator>();
}

}  // namespace vq::diagnostics
