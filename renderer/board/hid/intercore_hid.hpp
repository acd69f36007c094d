#pragma once

#include "board/hid/hid_seams.hpp"
#include "board/rpmsg/read_failure_pacer.hpp"
#include "board/rpmsg/rpmsg_endpoint.hpp"
#include "kestrel2/hid/control_handler.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

// The renderer's side of the HID channel to the coprocessor
// ("virtio0.rpmsg-vq-hid.-1.1027"): one rpmsg message is one report, id
// first. Input reports 0x01 to 0x03 are decoded by a fixed table of control
// handlers into device events; reports with other ids reach the handler
// undecoded. Output reports are written whole.
//
// Input reports (payload offsets count from the byte after the id):
//   0x01  0-4 buttons 0-39, 5 encoder 0 (low nibble)
//   0x02  0 buttons 40-47, 1-16 endless encoders 0-7, 17-24 pedals 0-3,
//         25 pedal-connection flags (low nibble), 26 footswitches (buttons 56-63)
//   0x03  0 buttons 64-71, 1-6 touch strip, 7-10 wheels 0-1, 11 root key
//
// Bound to the Event thread's loop: reads, decoding and every call of the
// handler run there, one report at a time.
namespace vq::stm32mp1::pmx_mk3 {

class intercore_hid {
public:
    static constexpr const char* channel_name = "virtio0.rpmsg-vq-hid.-1.1027";
    static constexpr const char* endpoint_name = "vq_hid";
    static constexpr std::size_t receive_buffer_size = 64;

    // Opens and reads nothing yet. Without a handler the channel decodes
    // reports and drops what it finds.
    intercore_hid(std::shared_ptr<device_event_handler> handler, boost::asio::io_context& loop);

    intercore_hid(const intercore_hid&) = delete;
    intercore_hid& operator=(const intercore_hid&) = delete;

    // Creates the endpoint (blocking while it waits for the devices) and
    // queues the first read.
    void open();

    // Decodes one whole report, id first. Only the report's own bytes are
    // read: a group that lies beyond a short report is left alone.
    void handle_report(std::span<const std::uint8_t> report);

    // Writes one whole report on the calling thread; failures are logged.
    void sendOutputReport(std::span<const std::uint8_t> report);

private:
    using handler_entry = std::pair<std::uint32_t, std::shared_ptr<VQ::Kestrel2::ControlHandler>>;

    void start_read();
    void handle_read(const boost::system::error_code& error, std::size_t size);
    VQ::Kestrel2::ControlHandler::Callback make_handler();

    vq::stm32mp1::rpmsg_endpoint endpoint_;
    std::array<std::uint8_t, receive_buffer_size> receive_buffer_{};
    std::shared_ptr<device_event_handler> handler_;
    std::array<handler_entry, 11> handlers_;
    vq::stm32mp1::read_failure_pacer pacer_;
};

}  // namespace vq::stm32mp1::pmx_mk3
