// The computer's agent on the keyboard's host-data interface through
// libusb: its frames go out on Sync OUT, and what arrives on Sync IN is cut
// into frames for its host endpoint.
#pragma once

#include <cstddef>
#include <vector>

#include "base/transport/stream_parser.hpp"
#include "protocol/host/host.hpp"
#include "tests/cut_frame_filter.hpp"

#include <libusb.h>

namespace m4_test {

constexpr unsigned char kSyncOut = 0x03;
constexpr unsigned char kSyncIn = 0x83;
constexpr int kHostDataInterface = 3;

// The agent's frames go out whole as one bulk transfer on Sync OUT.
class BulkSender final : public vq::odr::transport::abstract_message_sender {
 public:
  explicit BulkSender(libusb_device_handle *handle) : handle_(handle) {}

  bool send_message(const std::byte *data, std::size_t size) override;

 private:
  libusb_device_handle *handle_;
};

// Sync IN read without a pause: one transfer always waits on 0x83, and what
// it brings is cut into frames for the host endpoint, without the frames the
// firmware marks as cut. Transfers complete in libusb's event handling.
class BulkReader final : private vq::odr::transport::stream_parser {
 public:
  BulkReader(libusb_device_handle *handle, vq::odr::protocol::pmx::host &endpoint);
  ~BulkReader() override;
  BulkReader(const BulkReader &) = delete;
  BulkReader &operator=(const BulkReader &) = delete;

  // False once a transfer failed.
  bool reading() const { return submitted_; }

 private:
  static void LIBUSB_CALL completed(libusb_transfer *transfer);
  void on_message(const std::byte *data, std::size_t size) override { frames_.take(data, size); }

  vq::odr::protocol::pmx::host &endpoint_;
  CutFrameFilter frames_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(4096);
  libusb_transfer *transfer_ = nullptr;
  bool submitted_ = false;
};

}  // namespace m4_test
