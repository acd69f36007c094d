#pragma once

#include "base/transport/message_listener.hpp"
#include "base/transport/transport_endpoints.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One direction of an in-memory link between two protocol endpoints: the
// sending side writes frames (a 4-byte little-endian length, then the
// message), the pipe cuts the byte stream into messages and hands each to
// `deliver`, which passes it on to the other end's listener at once or
// from the thread that should receive it.
namespace vq::odr::protocol::pmx::testing {

class framed_pipe final : public transport::abstract_message_sender {
public:
    using message = std::vector<std::byte>;

    explicit framed_pipe(std::function<void(message)> deliver) : deliver_(std::move(deliver)) {}

    bool send_message(const std::byte* data, std::size_t size) override;

    // A deliver function that hands each message to `listener` at once.
    static std::function<void(message)> direct_to(transport::abstract_message_listener& listener);

private:
    std::function<void(message)> deliver_;
    std::vector<std::byte> stream_;
};

}  // namespace vq::odr::protocol::pmx::testing
