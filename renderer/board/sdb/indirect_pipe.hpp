#pragma once

#include "board/rpmsg/rpmsg_driver.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The renderer's side of the shared data buffers: bulk host data that the
// coprocessor writes straight into 128 buffers of 32 KiB that Linux shares
// with it (/dev/rpmsg-vq-sdb). The pipe waits for the buffers to fill strictly
// in turn (0, 1, ..., 127, 0, ...), hands each buffer's bytes to its reader in
// place and gives the buffer back for refilling once the reader is done.
//
// The pipe belongs to one event loop: construct it, read from it and destroy
// it on that loop's thread.
//
// A pipe may use only the driver's first buffers (in turn 0, 1, ..., n - 1,
// 0, ...): a coprocessor stand-in that fills no more costs less to set up.
namespace vq::stm32mp1 {

class indirect_pipe {
public:
    // Opens the device, registers an eventfd for each buffer and maps the
    // buffers. Throws boost::system::system_error when the device cannot be
    // opened and std::runtime_error("indirect_pipe construction error") when
    // a buffer cannot be set up. `buffer_count` (1 to shared_buffer_count,
    // else std::invalid_argument): how many of the driver's buffers it uses.
    explicit indirect_pipe(boost::asio::io_context& context, std::size_t buffer_count = shared_buffer_count);
    // Pending waits complete with operation_aborted; the buffers are unmapped.
    ~indirect_pipe();

    indirect_pipe(const indirect_pipe&) = delete;
    indirect_pipe& operator=(const indirect_pipe&) = delete;

    // Waits for the next buffer to fill and calls
    // handler(error_code, std::span<const std::byte>) once, on the loop's
    // thread. The span points into the shared buffer and is valid only during
    // the call; the buffer is handed back after the handler returns. A size
    // request that fails leaves the buffer where it is (error EIO); a size
    // above 32 KiB drops the buffer (error EMSGSIZE). On error the span is
    // empty.
    template <class Handler>
    void read_data(Handler handler);

    // The number of bytes the driver reports for a buffer, or -1 on failure.
    std::int64_t get_available_data_size(int buffer_index);
    // Hands a buffer back to the coprocessor.
    void set_buffer_consumed(int buffer_index);

private:
    // What became of a buffer whose eventfd fired.
    struct filled_buffer {
        boost::system::error_code error;
        std::span<const std::byte> data;
        bool taken = false;  // the pipe moved on: the buffer goes back after the handler
    };
    filled_buffer take_filled_buffer(std::size_t index);
    void hand_back(std::size_t index);
    void release();

    boost::asio::posix::stream_descriptor device_;
    std::array<std::byte*, shared_buffer_count> buffers_{};
    std::vector<boost::asio::posix::stream_descriptor> eventfds_;
    std::size_t buffer_count_;
    std::size_t index_ = 0;
};

template <class Handler>
void indirect_pipe::read_data(Handler handler)
{
    const std::size_t waited = index_;
    eventfds_[waited].async_wait(
        boost::asio::posix::descriptor_base::wait_read,
        [this, waited, handler = std::move(handler)](const boost::system::error_code& error) mutable {
            if (error) {
                handler(error, std::span<const std::byte>{});
                return;
            }
            const filled_buffer filled = take_filled_buffer(waited);
            handler(filled.error, filled.data);
            if (filled.taken) {
                hand_back(waited);
            }
        });
}

}  // namespace vq::stm32mp1
