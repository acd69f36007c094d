/*
 * Creates an eventfd, binds it to an asio descriptor and wakes the reader by writing to it. Both
 * notify variants share add_one and differ in how they report its errno.
 */
#include "base/asio/eventfd_event.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/asio/detail/throw_error.hpp>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace vq::asio {

namespace {

// Adds 1 to the eventfd's counter; returns errno, or 0 on success.
int add_one(int fd) {
    const std::uint64_t one = 1;
    return ::write(fd, &one, sizeof one) == -1 ? errno : 0;
}

}  // namespace

eventfd_event::eventfd_event(boost::asio::io_context& context) : descriptor_(context) {
    // Non-blocking mode makes a write to a full counter fail with EAGAIN instead of stalling the
    // notifying thread.
    const int fd = ::eventfd(0, EFD_NONBLOCK);
    if (fd == -1)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    boost::system::error_code error;
    descriptor_.assign(fd, error);
    // The descriptor owns fd only once assign succeeds, so on failure it must be closed here.
    if (error) {
        ::close(fd);
        boost::asio::detail::throw_error(error, "assign");
    }
}

void eventfd_event::notify() {
    if (const int error = add_one(descriptor_.native_handle()))
        throw std::system_error(error, std::generic_category(), "eventfd_event::notify");
}

void eventfd_event::try_notify(boost::system::error_code& error) noexcept {
    if (const int failure = add_one(descriptor_.native_handle()))
        error.assign(failure, boost::system::generic_category());
}

}  // namespace vq::asio
