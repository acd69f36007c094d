// The computer's agent and the renderer at the two ends of this firmware:
// the agent's host endpoint writes its frames with libusb's bulk transfers
// on the host-data interface, the firmware carries them to Linux on
// "rpmsg-vq-odr", where the renderer's agent link (its device endpoint on
// the simulated rpmsg bus) answers, and the answer comes back on 0x83.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "base/asio/worker_thread.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/transport/stream_parser.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "sim_peer/firmware_peer.hpp"
#include "tests/testbed/firmware_usb_bridge.hpp"

#include <libusb.h>

extern "C" {
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "sim/sim.h"
}

namespace m4_test {
namespace {

using namespace std::chrono_literals;
namespace pmx = vq::odr::protocol::pmx;

constexpr unsigned char kSyncOut = 0x03;
constexpr unsigned char kSyncIn = 0x83;
constexpr int kHostDataInterface = 3;

// The logs that reach the agent.
class RecordingListener final : public pmx::abstract_host_listener {
 public:
  void system_command_reply_with_log(vq::odr::system::system_command, const std::string &log) override {
    logs.push_back(log);
  }
  std::vector<std::string> logs;
};

// The agent's frames go out whole as one bulk transfer on Sync OUT.
class BulkSender final : public vq::odr::transport::abstract_message_sender {
 public:
  explicit BulkSender(libusb_device_handle *handle) : handle_(handle) {}

  bool send_message(const std::byte *data, std::size_t size) override {
    std::vector<unsigned char> frame(reinterpret_cast<const unsigned char *>(data),
                                     reinterpret_cast<const unsigned char *>(data) + size);
    int transferred = 0;
    return libusb_bulk_transfer(handle_, kSyncOut, frame.data(), static_cast<int>(frame.size()), &transferred,
                                5000) == 0 &&
           static_cast<std::size_t>(transferred) == size;
  }

 private:
  libusb_device_handle *handle_;
};

// Sync IN read without a pause: one transfer always waits on 0x83, and what
// it brings is cut into frames for the host endpoint.
class BulkReader final : private vq::odr::transport::stream_parser {
 public:
  BulkReader(libusb_device_handle *handle, pmx::host &endpoint) : endpoint_(endpoint) {
    transfer_ = libusb_alloc_transfer(0);
    libusb_fill_bulk_transfer(transfer_, handle, kSyncIn, buffer_.data(), static_cast<int>(buffer_.size()),
                              &BulkReader::completed, this, 0);
    submitted_ = libusb_submit_transfer(transfer_) == 0;
  }
  ~BulkReader() override {
    if (submitted_ && libusb_cancel_transfer(transfer_) == 0) {
      while (submitted_) {
        (void)libusb_handle_events(nullptr);
      }
    }
    libusb_free_transfer(transfer_);
  }
  BulkReader(const BulkReader &) = delete;
  BulkReader &operator=(const BulkReader &) = delete;

  bool reading() const { return submitted_; }

 private:
  static void LIBUSB_CALL completed(libusb_transfer *transfer) {
    auto &reader = *static_cast<BulkReader *>(transfer->user_data);
    reader.submitted_ = false;
    if (transfer->status == LIBUSB_TRANSFER_COMPLETED) {
      reader.parse(reinterpret_cast<const std::byte *>(transfer->buffer),
                   static_cast<std::size_t>(transfer->actual_length));
      reader.submitted_ = libusb_submit_transfer(transfer) == 0;
    }
  }
  void on_message(const std::byte *data, std::size_t size) override { endpoint_.on_message(data, size); }

  pmx::host &endpoint_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(4096);
  libusb_transfer *transfer_ = nullptr;
  bool submitted_ = false;
};

class AgentThroughTheFirmware : public vq::os::testing::board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    bridge = std::make_unique<FirmwareUSBBridge>(
        testbed, FirmwareLinuxSide{[this] { return !(channels = firmware.boot()).empty(); },
                                   [this] { firmware.deliver(); }});
    bus = std::make_unique<vq::stm32mp1::sim::simulated_rpmsg_bus>(firmware, channels);
    bridge->onFirmware([this] { firmware.connect(*bus); });

    renderer = std::make_unique<vq::odr::renderer::TarnAgentCommunicatorUSB>(
        intercore.context(), std::make_shared<vq::odr::renderer::testing::null_parser_renderer_mediator>());
    renderer->commandHandler().set_versions("renderer 1.0", "1.3.0", "2.0.3", "K61");
    renderer->initialize();
    intercore.start_thread(true);

    ASSERT_EQ(libusb_init(nullptr), 0);
    const auto &device = bridge->deviceDescriptor();
    handle = libusb_open_device_with_vid_pid(nullptr, static_cast<uint16_t>(device[8] | device[9] << 8),
                                             static_cast<uint16_t>(device[10] | device[11] << 8));
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(libusb_claim_interface(handle, kHostDataInterface), 0);
    pmx::host_options options;
    options.agent_version = "agent 7";
    agent = std::make_unique<pmx::host>(executor, listener, std::move(options));
    agent->set_message_sender(std::make_unique<BulkSender>(handle));
    reader = std::make_unique<BulkReader>(handle, *agent);
  }

  void TearDown() override {
    reader.reset();
    agent.reset();
    if (handle != nullptr) {
      libusb_release_interface(handle, kHostDataInterface);
      libusb_close(handle);
      libusb_exit(nullptr);
    }
    intercore.stop(true);
    renderer.reset();
    bridge.reset();
    bus.reset();
  }

  // Both Sync pipes running: the renderer's kickoff opened the channel and
  // the host was reported 50 configured ticks after enumeration.
  bool pipesRunning() {
    return bridge->onFirmware([] {
      return eStateODRSyncOutFSM == ODR_SYNC_OUT_STATE_RUNNING && eStateODRSyncInFSM == ODR_SYNC_IN_STATE_IDLE;
    });
  }

  // Hands what arrived on 0x83 to the agent and runs its jobs until `done`;
  // false after 10 seconds.
  bool pumpUntil(const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      timeval wait{0, 10000};
      (void)libusb_handle_events_timeout_completed(nullptr, &wait, nullptr);
      executor.run_pending();
    }
    return true;
  }

  // The agent's handshake and the renderer's reply.
  bool handshake() {
    if (!pumpUntil([this] { return pipesRunning(); })) {
      return false;
    }
    agent->send_handshake();
    return pumpUntil([this] { return agent->device().has_value() || !reader->reading(); }) &&
           agent->device().has_value();
  }

  VQ::Kestrel2::Testing::USBTestbed testbed;
  firmware_peer firmware;
  std::vector<vq::stm32mp1::sim::rpmsg_channel> channels;  // the firmware's thread
  std::unique_ptr<FirmwareUSBBridge> bridge;
  std::unique_ptr<vq::stm32mp1::sim::simulated_rpmsg_bus> bus;
  vq::asio::worker_thread intercore;
  std::unique_ptr<vq::odr::renderer::TarnAgentCommunicatorUSB> renderer;
  libusb_device_handle *handle = nullptr;
  pmx::testing::manual_host_executor executor;
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  std::unique_ptr<pmx::host> agent;
  std::unique_ptr<BulkReader> reader;
};

TEST_F(AgentThroughTheFirmware, AHandshakeIsAnsweredWithTheRenderersVersions) {
  ASSERT_TRUE(handshake()) << Sim_pcGetTrace();
  EXPECT_EQ(agent->device()->protocol_version.to_string(), "2.4.0");
  EXPECT_EQ(agent->device()->renderer_version, "renderer 1.0");
  EXPECT_EQ(agent->device()->firmware_version, "2.0.3");
  EXPECT_EQ(agent->device()->hw_model, "K61");
  EXPECT_TRUE(agent->heartbeat_running());
}

// A reply of many rpmsg messages and USB packets reaches the agent whole and
// in order.
TEST_F(AgentThroughTheFirmware, ALongLogReachesTheAgentWhole) {
  ASSERT_TRUE(handshake()) << Sim_pcGetTrace();
  std::string log(6000, ' ');
  for (size_t i = 0; i < log.size(); ++i) {
    log[i] = static_cast<char>('a' + i % 23);
  }
  renderer->sendSystemCommandReplyWithLog(vq::odr::system::system_command::request_application_log,
                                          std::as_bytes(std::span(log.data(), log.size())));
  ASSERT_TRUE(pumpUntil([this] { return !listener->logs.empty(); })) << Sim_pcGetTrace();
  EXPECT_EQ(listener->logs, std::vector<std::string>{log});
}

}  // namespace
}  // namespace m4_test
