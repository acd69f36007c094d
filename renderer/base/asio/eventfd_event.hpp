#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/system/error_code.hpp>

namespace vq::asio {

// Wakes a worker's loop from any thread: notify adds 1 to a non-blocking
// Linux eventfd whose descriptor is bound to the worker's context. The owner
// waits for the descriptor to become readable on the worker's loop and reads
// the 8-byte counter there (which also resets it).
class eventfd_event {
public:
    // Throws std::system_error when no eventfd can be created, and Boost's
    // system_error when it cannot be bound to the context.
    explicit eventfd_event(boost::asio::io_context& context);

    eventfd_event(const eventfd_event&) = delete;
    eventfd_event& operator=(const eventfd_event&) = delete;

    // Adds 1 to the counter; throws std::system_error on failure. Any thread.
    void notify();
    // Adds 1 to the counter; on failure stores the error in `error`, on
    // success leaves it as it was. Any thread.
    void try_notify(boost::system::error_code& error) noexcept;

    // For the owner's waits and reads, on the worker's thread only.
    boost::asio::posix::stream_descriptor& descriptor() { return descriptor_; }

private:
    boost::asio::posix::stream_descriptor descriptor_;
};

}  // namespace vq::asio
