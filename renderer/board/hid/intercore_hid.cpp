/*
 * Reads reports from the coprocessor's endpoint, turns them into device events and writes output
 * reports back. A finished read is decoded completely before the next one is queued, so the single
 * receive buffer is not overwritten while handlers look at it. The report id selects a slice of
 * one flat handler table, and the handlers in that slice report through the callback from
 * make_handler. The two handlers defined here remember the last state and send only differences.
 */
#include "board/hid/intercore_hid.hpp"

#include "board/rpmsg/link_error_text.hpp"
#include "kestrel2/hid/analog_control_handler.hpp"
#include "kestrel2/hid/control_handlers.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

namespace vq::stm32mp1::pmx_mk3 {

using VQ::Kestrel2::ControlHandler;
using VQ::Kestrel2::DeviceEvent;

namespace {

DeviceEvent detect_event(std::uint32_t control_id, std::int32_t value)
{
    DeviceEvent event(DeviceEvent::UIntProperty, control_id);
    // A negative value survives as its bit pattern: root key -3 travels as 0xFFFFFFFD, and the
    // receiver has to cast it back to a signed 32-bit number.
    event.value.uintValue = static_cast<std::uint32_t>(value);
    return event;
}

// The pedal-connection flags, the low nibble of payload byte 25 of report
// 0x02: one detect event per flag that changed.
class FlagHandler_0x02 final : public ControlHandler {
public:
    static constexpr std::size_t flag_byte = 25;
    static constexpr std::array<std::uint32_t, 4> control_ids{
        0x50646C53,  // 'PdlS' sustain
        0x50646C45,  // 'PdlE' expression
        0x50646C31,  // 'Pdl1' assign 1
        0x50646C32,  // 'Pdl2' assign 2
    };

    using ControlHandler::ControlHandler;

    void reset() override { state_ = 0; }
    void onReportBegin() override {}
    void onReportEnd() override {}

    void process(const std::uint8_t* payload, std::size_t length, unsigned) override
    {
        // The offset argument is ignored because the flags sit at a fixed byte, so the length must
        // be checked here, whatever offset the table gives.
        if (length <= flag_byte) {
            return;
        }
        const std::uint32_t flags = payload[flag_byte] & 0x0F;
        if (flags == state_) {
            return;
        }
        // The XOR leaves a 1 for each flag that differs. Going from 0x05 to 0x06 gives 0x03, so
        // 'PdlS' is sent with 0 and 'PdlE' with 1, while the unchanged 'Pdl1' stays quiet.
        const std::uint32_t changed = state_ ^ flags;
        for (unsigned bit = 0; bit < control_ids.size(); ++bit) {
            if ((changed >> bit) & 1) {
                send(detect_event(control_ids[bit], static_cast<std::int32_t>((flags >> bit) & 1)));
            }
        }
        state_ = flags;
    }

private:
    std::uint32_t state_ = 0;
};

// The root key, payload byte 11 of report 0x03 as a signed number.
class FlagHandler_0x03 final : public ControlHandler {
public:
    static constexpr std::size_t root_key_byte = 11;
    static constexpr std::uint32_t control_id = 0x524B6579;  // 'RKey'
    // The state before any report has arrived, so a first report with key 48 sends no event.
    static constexpr std::int8_t initial_root_key = 48;
    static constexpr std::int8_t lowest_root_key = -3;

    using ControlHandler::ControlHandler;

    void reset() override { state_ = initial_root_key; }
    void onReportBegin() override {}
    void onReportEnd() override {}

    void process(const std::uint8_t* payload, std::size_t length, unsigned) override
    {
        if (length <= root_key_byte) {
            return;
        }
        // The cast makes 0xFD the valid key -3 and 0xFC the refused key -4; read as unsigned they
        // would be 253 and 252 and pass the check below.
        const auto key = static_cast<std::int8_t>(payload[root_key_byte]);
        if (key < lowest_root_key) {
            spdlog::error("FlagHandler_0x03::process: Invalid root key {}", int{key});
            // A refused key leaves state_ alone, so the next valid key is still compared with the
            // last accepted one.
            return;
        }
        if (key != state_) {
            send(detect_event(control_id, key));
            state_ = key;
        }
    }

private:
    std::int8_t state_ = initial_root_key;
};

}  // namespace

// Each entry pairs a payload offset with its handler. The position in the table matters:
// handle_report selects groups by index (0-1, 2-6 and 7-10), so adding or moving an entry means
// adjusting those slices. The callbacks hold a pointer to this object, which therefore has to stay
// where it was built.
intercore_hid::intercore_hid(std::shared_ptr<device_event_handler> handler, boost::asio::io_context& loop)
    : endpoint_(loop),
      handler_(std::move(handler)),
      handlers_{{
          // Report 0x01
          {0, std::make_shared<VQ::Kestrel2::ButtonHandler>(40, make_handler(), 0)},
          {5, std::make_shared<VQ::Kestrel2::EncoderHandler>(1, make_handler(), 0)},
          // Report 0x02. Byte 25 holds the pedal-connection flags, not buttons:
          // only the footswitches of byte 26 are read as buttons (56 to 63).
          {0, std::make_shared<VQ::Kestrel2::ButtonHandler>(8, make_handler(), 40)},
          {1, std::make_shared<VQ::Kestrel2::ERPHandler>(8, make_handler(), 0)},
          {17, std::make_shared<VQ::Kestrel2::PedalHandler>(4, 4096, make_handler(), 0)},
          {26, std::make_shared<VQ::Kestrel2::ButtonHandler>(8, make_handler(), 56)},
          {26, std::make_shared<FlagHandler_0x02>(make_handler())},
          // Report 0x03
          {0, std::make_shared<VQ::Kestrel2::ButtonHandler>(8, make_handler(), 64)},
          {1, std::make_shared<VQ::Kestrel2::TouchstripHandler>(1, make_handler(), 0)},
          {7, std::make_shared<VQ::Kestrel2::PotiHandler>(2, 2048, make_handler(), 0)},
          {11, std::make_shared<FlagHandler_0x03>(make_handler())},
      }},
      pacer_(loop)
{
}

void intercore_hid::open()
{
    endpoint_.create(channel_name, endpoint_name);
    start_read();
}

void intercore_hid::start_read()
{
    // Only one read is pending at a time. When it is cancelled, the lambda looks at its error
    // argument and nothing else, because this object may already be destroyed by then.
    endpoint_.descriptor.async_read_some(
        boost::asio::buffer(receive_buffer_),
        [this](const boost::system::error_code& error, std::size_t size) {
            // A cancelled read means the endpoint is closing: reading ends.
            if (error != boost::asio::error::operation_aborted) {
                handle_read(error, size);
            }
        });
}

void intercore_hid::handle_read(const boost::system::error_code& error, std::size_t size)
{
    if (error) {
        // The pacer gets the retry as a callback and its result decides whether this failure is
        // logged. Returning afterwards leaves the next read to that callback.
        if (pacer_.read_failed(error, [this] { start_read(); })) {
            spdlog::error("STMIntercoreHID error: {}", link_error_text(error));
        }
        return;
    }
    pacer_.read_succeeded();
    // The span ends at the received size; the rest of the buffer still holds bytes of earlier
    // reports.
    handle_report(std::span(receive_buffer_.data(), size));
    start_read();
}

void intercore_hid::handle_report(std::span<const std::uint8_t> report)
{
    if (report.empty()) {
        return;
    }
    const std::uint8_t id = report[0];
    const auto payload = report.subspan(1);
    std::span<const handler_entry> group;
    switch (id) {
    case 0x01:
        group = std::span(handlers_).subspan(0, 2);
        break;
    case 0x02:
        group = std::span(handlers_).subspan(2, 5);
        break;
    case 0x03:
        group = std::span(handlers_).subspan(7, 4);
        break;
    default:
        if (handler_) {
            handler_->unhandledHIDReport(id, payload);
        }
        return;
    }
    for (const auto& [offset, control_handler] : group) {
        // A payload of one byte reaches only the handlers at offset 0. Passing this test proves
        // just the first byte of a group, so the handler also gets the full length.
        if (offset < payload.size()) {
            control_handler->process(payload.data(), payload.size(), offset);
        }
    }
}

void intercore_hid::sendOutputReport(std::span<const std::uint8_t> report)
{
    // With an error code to fill, a failed write ends up in the log and the caller is not told.
    boost::system::error_code error;
    endpoint_.write(reinterpret_cast<const std::byte*>(report.data()), report.size(), error);
    if (error) {
        spdlog::error("STMIntercoreHID::sendOutputReport: error when writing ({})", link_error_text(error));
    }
}

VQ::Kestrel2::ControlHandler::Callback intercore_hid::make_handler()
{
    // handler_ is tested per event, so without one the control handlers still run and update their
    // states.
    return [this](const DeviceEvent& event) {
        if (handler_) {
            handler_->handleDeviceEvent(event);
        }
    };
}

}  // namespace vq::stm32mp1::pmx_mk3
