// The simulated coprocessor firmware as a device on the project's emulated
// USB bus: its descriptors are read from the firmware at plug-in, and every
// control transfer, standard ones included, and every bulk and interrupt
// transfer is served by the firmware's own endpoints. The firmware runs on a
// thread of its own; the bus's requests are handed to it and virtual time
// runs on until it answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kestrel2/usb/testing/usb_testbed.hpp"

namespace m4_test {

// Linux as the firmware meets it: what boots the powered firmware with Linux
// attached (by default Linux attaches and says nothing), and what runs on the
// firmware's thread before each virtual millisecond (Linux's messages handed
// over, say).
struct FirmwareLinuxSide {
  std::function<bool()> boot;
  std::function<void()> beforeEachStep;
};

class FirmwareUSBBridge {
 public:
  // Boots the firmware to its main stage with Linux attached, which starts
  // the USB device, enumerates and configures it, and plugs it in.
  explicit FirmwareUSBBridge(VQ::Kestrel2::Testing::USBTestbed &testbed, FirmwareLinuxSide linuxSide = {});
  ~FirmwareUSBBridge();
  FirmwareUSBBridge(const FirmwareUSBBridge &) = delete;
  FirmwareUSBBridge &operator=(const FirmwareUSBBridge &) = delete;

  VQ::Kestrel2::Testing::VirtualUSBDevice &device() const { return *device_; }
  // The descriptors as the firmware gave them.
  const std::vector<uint8_t> &deviceDescriptor() const { return deviceDescriptor_; }
  const std::vector<uint8_t> &configurationDescriptor() const { return configuration_; }

  // Whether the firmware stopped showing its device (a shutdown), polled
  // until the time-out; then the bridge takes it off the bus.
  bool waitUntilHidden(std::chrono::milliseconds timeout);
  void unplug();

  // Runs the function on the firmware's thread and returns its result.
  template <typename Function>
  auto onFirmware(Function function) -> decltype(function()) {
    std::packaged_task<decltype(function())()> task(std::move(function));
    auto result = task.get_future();
    post([&task] { task(); });
    return result.get();
  }

 private:
  void post(std::function<void()> job);
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> bootAndEnumerate();
  void run();
  // Linux's step, then a virtual millisecond.
  void step();
  void serveInEndpoints(VQ::Kestrel2::Testing::VirtualUSBDevice &device);
  size_t maxPacketOf(uint8_t endpoint) const;

  VQ::Kestrel2::Testing::USBTestbed &testbed_;
  FirmwareLinuxSide linuxSide_;
  std::vector<uint8_t> deviceDescriptor_;
  std::vector<uint8_t> configuration_;
  std::vector<uint8_t> inEndpoints_;
  std::map<uint8_t, size_t> maxPackets_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::shared_ptr<VQ::Kestrel2::Testing::VirtualUSBDevice> device_;
  std::thread worker_;  // last: it runs on the members above
};

}  // namespace m4_test
