#pragma once

#include "board/rpmsg/rpmsg_endpoint.hpp"

#include <boost/system/error_code.hpp>

#include <cstddef>
#include <functional>
#include <span>

// The Sync pipes of the host data: the coprocessor relays Sync OUT to, and
// Sync IN from, the endpoint "vq_odr" on the host-data rpmsg channel.
namespace vq::diagnostics {

// Creates the endpoint on the host-data channel; a failure is logged and
// leaves the endpoint without an open device.
void open_host_data_endpoint(stm32mp1::rpmsg_endpoint& endpoint);

// Writes part of a block; returns how many bytes it wrote and sets `error`
// when it stopped on one.
using block_writer = std::function<std::size_t(std::span<const std::byte> data, boost::system::error_code& error)>;

// Writes the whole block, calling `write` with the rest until every byte is
// out. The first error ends it and is returned (logged at critical level); a
// call that writes nothing without an error counts as would_block, since
// rpmsg_write has already backed off for a bounded time before it returns.
boost::system::error_code write_all(std::span<const std::byte> block, const block_writer& write);
// The same on the host-data endpoint.
boost::system::error_code write_all(std::span<const std::byte> block, stm32mp1::rpmsg_endpoint& endpoint);

}  // namespace vq::diagnostics
