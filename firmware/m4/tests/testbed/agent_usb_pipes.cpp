/*
 * Sends frames with blocking bulk transfers, and keeps one read transfer submitted whose bytes are
 * parsed into frames for the host endpoint. The reader advances only while libusb events are
 * handled: its callback passes the bytes on and submits the same transfer again, until one fails
 * or is cancelled.
 */
#include "tests/testbed/agent_usb_pipes.hpp"

namespace m4_test {

bool BulkSender::send_message(const std::byte *data, std::size_t size) {
  // libusb takes a pointer to non-const data, so the frame is copied first.
  std::vector<unsigned char> frame(reinterpret_cast<const unsigned char *>(data),
                                   reinterpret_cast<const unsigned char *>(data) + size);
  int transferred = 0;
  return libusb_bulk_transfer(handle_, kSyncOut, frame.data(), static_cast<int>(frame.size()), &transferred, 5000) ==
             0 &&
         static_cast<std::size_t>(transferred) == size;
}

BulkReader::BulkReader(libusb_device_handle *handle, vq::odr::protocol::pmx::host &endpoint) : endpoint_(endpoint) {
  transfer_ = libusb_alloc_transfer(0);
  libusb_fill_bulk_transfer(transfer_, handle, kSyncIn, buffer_.data(), static_cast<int>(buffer_.size()),
                            &BulkReader::completed, this, 0);
  submitted_ = libusb_submit_transfer(transfer_) == 0;
}

BulkReader::~BulkReader() {
  // Cancelling only asks: the callback still comes, and clears submitted_ without submitting
  // again. Freeing before that would leave libusb with a dead transfer.
  if (submitted_ && libusb_cancel_transfer(transfer_) == 0) {
    while (submitted_) {
      (void)libusb_handle_events(nullptr);
    }
  }
  libusb_free_transfer(transfer_);
}

void LIBUSB_CALL BulkReader::completed(libusb_transfer *transfer) {
  auto &reader = *static_cast<BulkReader *>(transfer->user_data);
  reader.submitted_ = false;
  if (transfer->status == LIBUSB_TRANSFER_COMPLETED) {
    reader.parse(reinterpret_cast<const std::byte *>(transfer->buffer),
                 static_cast<std::size_t>(transfer->actual_length));
    reader.frames_.deliver(
        [&reader](const std::byte *data, std::size_t size) { reader.endpoint_.on_message(data, size); });
    reader.submitted_ = libusb_submit_transfer(transfer) == 0;
  }
}

}  // namespace m4_test
