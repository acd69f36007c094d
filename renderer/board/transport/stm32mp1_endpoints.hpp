#pragma once

#include "base/transport/message_listener.hpp"
#include "base/transport/message_stream_processor.hpp"
#include "base/transport/self_healing_stream_parser.hpp"
#include "base/transport/transport_endpoints.hpp"
#include "board/rpmsg/read_failure_pacer.hpp"
#include "board/rpmsg/rpmsg_endpoint.hpp"
#include "board/sdb/indirect_pipe.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <span>

// The host-data transport over the coprocessor's pipes: the Sync OUT and IN
// pipes on the rpmsg channel "virtio0.rpmsg-vq-odr.-1.1024", the Async OUT
// pipe through the shared data buffers. Both endpoints belong to one event
// loop (the IntercoreIO thread's): reads complete and messages reach the
// listener there. Reads refer to their endpoint without owning it, so the loop
// must have stopped before an endpoint is released.
namespace vq::odr::transport::stm32mp1 {

// The rpmsg endpoint: reads chunks for its processor, writes every outgoing frame.
class alignas(64) stm32mp1_bulk_rpmsg_endpoint final : public abstract_transport_endpoint,
                                                       public abstract_message_sender {
public:
    static constexpr std::size_t receive_buffer_size = 16384;

    explicit stm32mp1_bulk_rpmsg_endpoint(boost::asio::io_context& loop);

    // Writes the bytes as rpmsg messages of at most 496 bytes; a failure is
    // logged, what was not written is lost, and false is returned. Any thread.
    bool send_chunk(const std::byte* data, std::size_t size) override;
    bool send_message(const std::byte* data, std::size_t size) override;

    // Starts the next read of the read loop (on the loop's thread, or before
    // the loop runs).
    void async_read();

    message_stream_converter processor;
    vq::stm32mp1::rpmsg_endpoint rpmsg;

private:
    void on_read(const boost::system::error_code& error, std::size_t size);

    std::array<std::byte, receive_buffer_size> receive_buffer_{};
    vq::stm32mp1::read_failure_pacer pacer_;
};

// The shared-buffer endpoint: parses the filled buffers into messages for the listener.
class alignas(64) stm32mp1_sdb_endpoint final : private self_healing_stream_parser {
public:
    // Throws when the shared buffers cannot be set up (see indirect_pipe).
    // `first_read_pause`: the pause after a first failed read (see
    // read_failure_pacer); `buffer_count`: how many of the driver's buffers
    // it reads (see indirect_pipe).
    explicit stm32mp1_sdb_endpoint(boost::asio::io_context& loop,
                                   std::chrono::milliseconds first_read_pause = vq::stm32mp1::read_failure_pacer::first_pause,
                                   std::size_t buffer_count = vq::stm32mp1::shared_buffer_count);

    void set_listener(std::shared_ptr<abstract_message_listener> listener);
    // Starts the next read of the read loop.
    void async_read();

private:
    void on_message(const std::byte* data, std::size_t size) override;
    void on_read(const boost::system::error_code& error, std::span<const std::byte> data);

    vq::stm32mp1::indirect_pipe pipe_;
    std::shared_ptr<abstract_message_listener> listener_;
    vq::stm32mp1::read_failure_pacer pacer_;
};

}  // namespace vq::odr::transport::stm32mp1
