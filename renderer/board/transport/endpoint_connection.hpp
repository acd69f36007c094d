#pragma once

#include "base/transport/message_listener.hpp"
#include "board/transport/stm32mp1_endpoints.hpp"
#include "base/transport/transport_endpoints.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>

// Builds, wires, starts and tears down the two host-data endpoints of the
// agent link. Used in this order, on the thread that sets up the link:
// create_endpoints, make_message_sender, set_message_listener, start. The
// event loop must have stopped before the connection is destroyed.
namespace vq::odr::transport {

class endpoint_connection {
public:
    static constexpr const char* channel_name = "virtio0.rpmsg-vq-odr.-1.1024";
    static constexpr const char* endpoint_name = "vq_odr";

    explicit endpoint_connection(boost::asio::io_context& loop);
    // Disconnects the rpmsg endpoint from its processor and releases both
    // endpoints (the rpmsg endpoint is destroyed, the buffers unmapped).
    ~endpoint_connection();

    endpoint_connection(const endpoint_connection&) = delete;
    endpoint_connection& operator=(const endpoint_connection&) = delete;

    // Builds both endpoints and connects the rpmsg endpoint to its processor;
    // nothing is opened on the rpmsg channel yet. Throws when the shared
    // buffers cannot be set up (then no new endpoint is held).
    void create_endpoints();
    // The sender of the rpmsg endpoint; without endpoints it drops every frame.
    std::unique_ptr<abstract_message_sender> make_message_sender() const;
    // Both endpoints hand their messages to `listener`.
    void set_message_listener(const std::shared_ptr<abstract_message_listener>& listener);
    // Creates the rpmsg endpoint and starts reading on both endpoints.
    void start();

private:
    boost::asio::io_context& loop_;
    std::shared_ptr<stm32mp1::stm32mp1_sdb_endpoint> sdb_;
    std::shared_ptr<stm32mp1::stm32mp1_bulk_rpmsg_endpoint> bulk_;
};

}  // namespace vq::odr::transport
