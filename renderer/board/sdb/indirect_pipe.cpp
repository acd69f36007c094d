/*
 * Sets up the shared buffers through the driver's device, takes them in turn and gives them back.
 * A buffer's mapping and its eventfd sit at the same index, which is also the number the driver
 * knows it by. When an eventfd fires, take_filled_buffer asks for the size and moves the turn on,
 * the reader's handler sees the bytes, and hand_back resets the eventfd before it returns the
 * buffer. A failed constructor and the destructor both undo the setup through release().
 */
#include "board/sdb/indirect_pipe.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"
#include "board/rpmsg/link_error_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>

#include <boost/asio/buffer.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <stdexcept>

namespace vq::stm32mp1 {
namespace {

using util::errno_text;

// Carries no cause, so callers log the errno text first.
[[noreturn]] void construction_failed()
{
    throw std::runtime_error("indirect_pipe construction error");
}

}  // namespace

indirect_pipe::indirect_pipe(boost::asio::io_context& context, std::size_t buffer_count)
    : device_(context), buffer_count_(buffer_count)
{
    if (buffer_count == 0 || buffer_count > shared_buffer_count) {
        throw std::invalid_argument("indirect_pipe: the driver has 1 to 128 buffers");
    }
    const std::string path = os::board_path(shared_buffer_device_path);
    // A failed open is not tested here: assign() refuses the negative descriptor by throwing
    // system_error.
    const int device = rpmsg_devices().open(path.c_str(), O_RDWR);
    try {
        device_.assign(device);
    } catch (...) {
        // assign() threw before it took ownership, so an open descriptor has to be closed by hand.
        if (device >= 0) {
            os::sys().close(device);
        }
        throw;
    }

    // Keeps emplace_back from reallocating while the new eventfd still has no owner.
    eventfds_.reserve(buffer_count_);
    try {
        for (std::size_t i = 0; i < buffer_count_; ++i) {
            const int eventfd = os::sys().eventfd(0, 0);
            if (eventfd < 0) {
                spdlog::error("cannot create eventfd: {}", errno_text(errno));
                construction_failed();
            }
            sdb_set_eventfd_record record{static_cast<std::int32_t>(i), eventfd};
            if (rpmsg_devices().ioctl(device_.native_handle(), sdb_set_eventfd_request, &record) != 0) {
                spdlog::error("ioctl failure: {}", errno_text(errno));
                // Until assign() succeeds nothing owns the raw eventfd, so each failure path
                // closes it; release() sees only what is already stored.
                os::sys().close(eventfd);
                construction_failed();
            }
            void* buffer = rpmsg_devices().mmap(shared_buffer_size, PROT_READ | PROT_WRITE, MAP_PRIVATE,
                                                device_.native_handle(), 0);
            if (buffer == MAP_FAILED) {
                spdlog::error("mmap failure: {}", errno_text(errno));
                os::sys().close(eventfd);
                construction_failed();
            }
            // Stored before the eventfd is assigned, so that release() unmaps it if assign()
            // throws.
            buffers_[i] = static_cast<std::byte*>(buffer);
            eventfds_.emplace_back(context);
            try {
                eventfds_.back().assign(eventfd);
            } catch (...) {
                eventfds_.pop_back();
                os::sys().close(eventfd);
                throw;
            }
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the buffers set up so far are
        // undone here.
        release();
        throw;
    }
}

indirect_pipe::~indirect_pipe()
{
    // The handlers of cancelled waits run later from the event loop, when the pipe is gone; that
    // is why the error branch in read_data uses only the handler.
    boost::system::error_code ignored;
    for (auto& eventfd : eventfds_) {
        eventfd.cancel(ignored);
    }
    device_.cancel(ignored);
    release();
}

// Also works on a half-built pipe: buffers not yet mapped are null and skipped.
void indirect_pipe::release()
{
    for (auto& buffer : buffers_) {
        if (buffer != nullptr) {
            rpmsg_devices().munmap(buffer, shared_buffer_size);
            buffer = nullptr;
        }
    }
    boost::system::error_code ignored;
    for (auto eventfd = eventfds_.rbegin(); eventfd != eventfds_.rend(); ++eventfd) {
        eventfd->close(ignored);
    }
    eventfds_.clear();
    // Closed last, after the mappings and eventfds that were set up through it.
    device_.close(ignored);
}

indirect_pipe::filled_buffer indirect_pipe::take_filled_buffer(std::size_t index)
{
    const std::int64_t size = get_available_data_size(static_cast<int>(index));
    // index_ stays and the eventfd is left unread, so the next read_data fires at once for the
    // same buffer and asks again.
    if (size < 0) {
        spdlog::error("indirect_pipe::read_data_size: invalid buffer size");
        return {boost::system::error_code(EIO, boost::system::system_category()), {}, false};
    }
    // Moved on before the handler runs, so a read_data call inside the handler waits for the
    // following buffer. With 128 buffers, 127 is followed by 0.
    index_ = (index + 1) % buffer_count_;
    if (static_cast<std::uint64_t>(size) > shared_buffer_size) {
        // The buffer cannot hold that much: its contents cannot be trusted,
        // so it is dropped and handed back rather than read past its end.
        spdlog::error("indirect_pipe::read_data_size: invalid buffer size {} (the buffer holds {})", size,
                      shared_buffer_size);
        return {boost::system::error_code(EMSGSIZE, boost::system::system_category()), {}, true};
    }
    return {{}, std::span<const std::byte>(buffers_[index], static_cast<std::size_t>(size)), true};
}

void indirect_pipe::hand_back(std::size_t index)
{
    std::uint64_t counter = 0;
    boost::system::error_code error;
    // Reading resets the eventfd's counter to zero. This must come before set_buffer_consumed:
    // once the buffer is back it can be refilled and signalled, and a later read would swallow
    // that signal.
    eventfds_[index].read_some(boost::asio::buffer(&counter, sizeof counter), error);
    if (error) {
        spdlog::critical("indirect_pipe: eventfd read failed: {}", link_error_text(error));
    }
    set_buffer_consumed(static_cast<int>(index));
}

std::int64_t indirect_pipe::get_available_data_size(int buffer_index)
{
    sdb_data_size_record record{buffer_index, 0};
    if (rpmsg_devices().ioctl(device_.native_handle(), sdb_get_data_size_request, &record) != 0) {
        spdlog::error("get_available_data_size: ioctl failure: {}", errno_text(errno));
        return -1;
    }
    return record.size;
}

void indirect_pipe::set_buffer_consumed(int buffer_index)
{
    sdb_buffer_record record{buffer_index};
    if (rpmsg_devices().ioctl(device_.native_handle(), sdb_buffer_consumed_request, &record) != 0) {
        spdlog::error("set_buffer_consumed: ioctl failure: {}", errno_text(errno));
    }
}

}  // namespace vq::stm32mp1
