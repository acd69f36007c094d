#include "diagnostics/bulk_pipe_validator/host_data_endpoint.hpp"

#include "board/rpmsg/link_error_text.hpp"

#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

namespace vq::diagnostics {

void open_host_data_endpoint(stm32mp1::rpmsg_endpoint& endpoint)
{
    endpoint.create("virtio0.rpmsg-vq-odr.-1.1024", "vq_odr");
}

boost::system::error_code write_all(std::span<const std::byte> block, const block_writer& write)
{
    // The calls after the first of one block are told in one line.
    std::size_t retries = 0;
    const auto report_retries = [&retries] {
        if (retries == 1) {
            spdlog::info("last call to rpmsg_write_some would've blocked, continuing...");
        } else if (retries > 1) {
            spdlog::info("last call to rpmsg_write_some would've blocked, continuing... ({} times)", retries);
        }
    };
    boost::system::error_code error;
    for (bool first = true; !block.empty(); first = false) {
        if (!first) {
            ++retries;
        }
        const std::size_t written = write(block, error);
        if (!error && written == 0) {
            error = boost::asio::error::would_block;
        }
        if (error) {
            report_retries();
            spdlog::critical("validate sync in: write failed {}", stm32mp1::link_error_text(error));
            return error;
        }
        block = block.subspan(std::min(written, block.size()));
    }
    report_retries();
    return error;
}

boost::system::error_code write_all(std::span<const std::byte> block, stm32mp1::rpmsg_endpoint& endpoint)
{
    return write_all(block, [&endpoint](std::span<const std::byte> data, boost::system::error_code& error) {
        return endpoint.write(data.data(), data.size(), error);
    });
}

}  // namespace vq::diagnostics
