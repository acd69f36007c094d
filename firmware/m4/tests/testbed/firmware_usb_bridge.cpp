/*
 * Runs the simulated firmware on one worker thread and joins it to an emulated USB device. The
 * constructor boots and enumerates the firmware as a job, builds the device from the descriptors
 * and plugs it in. Control and OUT requests then reach the worker as jobs through onFirmware,
 * whose caller blocks for the result, while IN requests are served between jobs. The mutex guards
 * the job queue, the stop flag and the device pointer, and is released while the firmware runs.
 * Calling onFirmware on the worker itself would wait for ever, as only the worker runs jobs.
 */
#include "tests/testbed/firmware_usb_bridge.hpp"
#include "vqcore/testing/eventually.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

extern "C" {
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "sim/sim.h"
#include "sim/sim_usb.h"
}

namespace m4_test {

namespace {

using VQ::Kestrel2::Testing::ControlReply;
using VQ::Kestrel2::Testing::ControlSetup;
using VQ::Kestrel2::Testing::DeviceSpec;
using VQ::Kestrel2::Testing::EndpointSpec;
using VQ::Kestrel2::Testing::InterfaceSpec;

constexpr uint64_t kMainStageLimitUs = 12'000'000;
constexpr uint64_t kStepUs = 1000;
// Tries for one OUT packet. With a step of 1 ms between tries, they span about one virtual second.
constexpr int kOutRetries = 1000;
constexpr uint32_t kInTransferMax = 4096;
constexpr uint8_t kDirectionIn = 0x80;

void runFor(uint64_t microseconds) { Sim_vRunUntil(Sim_uGetNowUs() + microseconds); }

std::optional<std::vector<uint8_t>> controlIn(uint8_t type, uint8_t request, uint16_t value, uint16_t index,
                                              uint16_t length) {
  SimUsbSetup setup{type, request, value, index, length};
  std::vector<uint8_t> data(length);
  uint32_t received = 0;
  if (SimUsb_eControl(&setup, data.data(), &received) != SIM_USB_ACK) {
    return std::nullopt;
  }
  // The device may answer with less than was asked for, so the buffer shrinks to what came.
  data.resize(received);
  return data;
}

bool controlOut(uint8_t request, uint16_t value) {
  SimUsbSetup setup{0x00, request, value, 0, 0};
  uint32_t length = 0;
  return SimUsb_eControl(&setup, nullptr, &length) == SIM_USB_ACK;
}

bool bootWithSilentLinux() {
  Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
  return Sim_bBoot();
}

}  // namespace

// Boots to the main stage, which starts the device, and enumerates it at
// high speed: its device and configuration descriptors.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> FirmwareUSBBridge::bootAndEnumerate() {
  Sim_vPowerOn();
  if (!(linuxSide_.boot ? linuxSide_.boot() : bootWithSilentLinux())) {
    throw std::runtime_error("the firmware stopped at boot");
  }
  // The limit is compared with the simulator's clock itself, not with the time spent in this loop.
  while (eStateMainFSM != MAIN_STATE_MAIN && Sim_uGetNowUs() < kMainStageLimitUs) {
    step();
  }
  // The order matters: attach, then SET_ADDRESS (5) with address 7, then SET_CONFIGURATION (9)
  // with value 1. The chain stops at the first refusal.
  if (eStateMainFSM != MAIN_STATE_MAIN || SimUsb_eAttach(PORT_USB_SPEED_HIGH) != SIM_USB_ACK ||
      !controlOut(5, 7) || !controlOut(9, 1)) {
    throw std::runtime_error("the firmware's device did not enumerate");
  }
  auto device = controlIn(0x80, 6, 0x0100, 0, 18);
  // The 9-byte header holds the length of the whole configuration, low byte first: 0x20 and 0x01
  // in bytes 2 and 3 give 0x0120, so 288 bytes are asked for next.
  auto header = controlIn(0x80, 6, 0x0200, 0, 9);
  if (!device || !header || header->size() < 4) {
    throw std::runtime_error("the firmware gave no descriptors");
  }
  auto configuration = controlIn(0x80, 6, 0x0200, 0, static_cast<uint16_t>((*header)[2] | (*header)[3] << 8));
  if (!configuration) {
    throw std::runtime_error("the firmware gave no configuration");
  }
  return {*device, *configuration};
}

namespace {

// The interfaces and endpoints of a configuration descriptor, for claims.
std::vector<InterfaceSpec> interfacesOf(const std::vector<uint8_t> &configuration, std::vector<uint8_t> &inEndpoints,
                                        std::map<uint8_t, size_t> &maxPackets) {
  std::vector<InterfaceSpec> interfaces;
  // Each descriptor starts with its own length, which leads to the next. A length below 2 ends the
  // walk, since 0 would never move it on.
  for (size_t at = 0; at + 2 <= configuration.size() && configuration[at] >= 2; at += configuration[at]) {
    const uint8_t *descriptor = &configuration[at];
    // An endpoint belongs to the last interface seen. Other descriptor types are stepped over, and
    // so is one too short of data for the fields read here.
    if (descriptor[1] == 4 && at + 9 <= configuration.size()) {
      interfaces.push_back({descriptor[2], descriptor[3], descriptor[5], descriptor[6], descriptor[7], {}, {}, {}});
    } else if (descriptor[1] == 5 && at + 7 <= configuration.size() && !interfaces.empty()) {
      const uint8_t address = descriptor[2];
      interfaces.back().endpoints.push_back(
          EndpointSpec{address, descriptor[3], static_cast<uint16_t>(descriptor[4] | descriptor[5] << 8), descriptor[6]});
      if ((address & kDirectionIn) != 0) {
        inEndpoints.push_back(address);
      }
      // An address that comes again, as in an alternate setting, keeps the last size.
      maxPackets[address] = static_cast<size_t>(descriptor[4] | descriptor[5] << 8);
    }
  }
  return interfaces;
}

ControlReply forwardControl(const ControlSetup &setup, std::span<const uint8_t> out) {
  SimUsbSetup simSetup{setup.requestType, setup.request, setup.value, setup.index, setup.length};
  const bool in = (setup.requestType & kDirectionIn) != 0;
  // For IN the buffer has room for the full length asked for and is cut to the received length
  // below; for OUT it carries the host's data and the reply is empty.
  std::vector<uint8_t> data = in ? std::vector<uint8_t>(setup.length) : std::vector<uint8_t>(out.begin(), out.end());
  uint32_t length = 0;
  const SimUsbResult result = SimUsb_eControl(&simSetup, data.empty() ? nullptr : data.data(), &length);
  runFor(kStepUs);  // what the request asked of the tasks
  if (result != SIM_USB_ACK) {
    return ControlReply::stall();
  }
  data.resize(in ? length : 0);
  return ControlReply::withData(std::move(data));
}

}  // namespace

// The worker starts before this body runs, with device_ still null, so until the last line it only
// serves jobs.
FirmwareUSBBridge::FirmwareUSBBridge(VQ::Kestrel2::Testing::USBTestbed &testbed, FirmwareLinuxSide linuxSide)
    : testbed_(testbed), linuxSide_(std::move(linuxSide)), worker_([this] { run(); }) {
  std::tie(deviceDescriptor_, configuration_) = onFirmware([this] { return bootAndEnumerate(); });
  DeviceSpec spec;
  spec.vendorId = static_cast<uint16_t>(deviceDescriptor_[8] | deviceDescriptor_[9] << 8);
  spec.productId = static_cast<uint16_t>(deviceDescriptor_[10] | deviceDescriptor_[11] << 8);
  spec.version = static_cast<uint16_t>(deviceDescriptor_[12] | deviceDescriptor_[13] << 8);
  spec.interfaces = interfacesOf(configuration_, inEndpoints_, maxPackets_);
  spec.rawDevice = deviceDescriptor_;
  spec.rawConfiguration = configuration_;
  spec.standardRequestsToHandler = true;
  auto device = testbed_.plug(std::move(spec));
  device->setControlHandler([this](const ControlSetup &setup, std::span<const uint8_t> out) {
    return std::optional<ControlReply>(onFirmware([&] { return forwardControl(setup, out); }));
  });
  // The host's transfer goes out packet by packet, each one waiting while
  // the firmware has nothing armed (its endpoints take one packet a
  // transfer, the Async OUT buffer aside).
  device->setOutHandler([this](uint8_t endpoint, std::span<const uint8_t> data) {
    const size_t packet = maxPacketOf(endpoint);
    onFirmware([&, this] {
      size_t at = 0;
      // The body runs at least once, so an empty transfer still sends one packet of length zero.
      // With 512-byte packets, 1100 bytes go out as 512, 512 and 76.
      do {
        const auto length = static_cast<uint32_t>(std::min(packet, data.size() - at));
        int attempt = 0;
        while (SimUsb_eOut(endpoint, data.data() + at, length) == SIM_USB_NAK && ++attempt < kOutRetries) {
          step();
        }
        at += length;
      } while (at < data.size());
    });
  });
  // Handed over last: the worker reads inEndpoints_ only once it sees a device, and by then the
  // list is filled.
  std::lock_guard lock(mutex_);
  device_ = std::move(device);
}

FirmwareUSBBridge::~FirmwareUSBBridge() {
  // The device goes first, while the worker can still answer requests that wait on it.
  unplug();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

size_t FirmwareUSBBridge::maxPacketOf(uint8_t endpoint) const {
  const auto found = maxPackets_.find(endpoint);
  // An unknown or zero size falls back to 4096; a packet size of zero would keep the OUT loop from
  // advancing.
  return found != maxPackets_.end() && found->second != 0 ? found->second : kInTransferMax;
}

bool FirmwareUSBBridge::waitUntilHidden(std::chrono::milliseconds timeout) {
  return vq::testing::eventually([this] { return !onFirmware([] { return SimUsb_bDeviceConnected(); }); }, timeout);
}

void FirmwareUSBBridge::unplug() {
  std::shared_ptr<VQ::Kestrel2::Testing::VirtualUSBDevice> device;
  {
    std::lock_guard lock(mutex_);
    // Taking the pointer out makes a second call do nothing. The testbed is called without the
    // lock, which the device's handlers need to post jobs.
    device = std::exchange(device_, nullptr);
  }
  if (device) {
    testbed_.unplug(*device);
  }
}

void FirmwareUSBBridge::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

// What the firmware has armed goes to the host's waiting IN requests.
void FirmwareUSBBridge::serveInEndpoints(VQ::Kestrel2::Testing::VirtualUSBDevice &device) {
  for (uint8_t endpoint : inEndpoints_) {
    while (device.pendingIn(endpoint) > 0) {
      std::vector<uint8_t> data(kInTransferMax);
      uint32_t length = 0;
      // Without an ACK there is nothing to pass on; the endpoint is asked again on the next turn
      // of run().
      if (SimUsb_eIn(endpoint, data.data(), kInTransferMax, &length) != SIM_USB_ACK) {
        break;
      }
      data.resize(length);
      device.queueIn(endpoint, std::move(data));
    }
  }
}

void FirmwareUSBBridge::step() {
  if (linuxSide_.beforeEachStep) {
    linuxSide_.beforeEachStep();
  }
  runFor(kStepUs);
}

// Jobs first; in between, the host's IN requests are served and virtual time
// runs on with real time.
void FirmwareUSBBridge::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      continue;
    }
    // The copied pointer keeps the device alive while the lock is released, even if unplug()
    // clears device_ meanwhile.
    if (std::shared_ptr<VQ::Kestrel2::Testing::VirtualUSBDevice> device = device_) {
      lock.unlock();
      serveInEndpoints(*device);
      step();
      lock.lock();
    }
    // Waits up to 1 ms of real time per virtual step, but a new job or a stop ends the wait early.
    // Without a device, time moves only inside jobs.
    wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stop_ || !jobs_.empty(); });
  }
}

}  // namespace m4_test
