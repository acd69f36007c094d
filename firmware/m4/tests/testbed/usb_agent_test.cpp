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
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "sim_peer/firmware_peer.hpp"
#include "tests/testbed/agent_usb_pipes.hpp"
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

// The logs that reach the agent.
class RecordingListener final : public pmx::abstract_host_listener {
 public:
  void system_command_reply_with_log(vq::odr::system::system_command, const std::string &log) override {
    logs.push_back(log);
  }
  std::vector<std::string> logs;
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
