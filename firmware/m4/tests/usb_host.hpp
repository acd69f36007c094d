// The simulator's USB host driving the firmware's device: start, enumerate,
// configure.
#pragma once

#include <gtest/gtest.h>

#include <vector>

extern "C" {
#include "sim/sim.h"
#include "sim/sim_usb.h"
#include "usb/usbd_composite.h"
}

namespace m4_test {

inline SimUsbResult usbRequest(uint8_t type, uint8_t request, uint16_t value, uint16_t index) {
  SimUsbSetup setup{type, request, value, index, 0};
  uint32_t length = 0;
  return SimUsb_eControl(&setup, nullptr, &length);
}

// What the device sent on an IN endpoint: one transfer, empty when it had
// nothing armed.
inline std::vector<uint8_t> usbIn(uint8_t endpoint) {
  std::vector<uint8_t> data(4096);
  uint32_t length = 0;
  if (SimUsb_eIn(endpoint, data.data(), static_cast<uint32_t>(data.size()), &length) != SIM_USB_ACK) {
    length = 0;
  }
  data.resize(length);
  return data;
}

// Plugs the host in (starting the device first when it is not shown yet),
// sets an address and selects the configuration.
inline void usbConfigure(PortUsbSpeed speed = PORT_USB_SPEED_HIGH) {
  if (!SimUsb_bDeviceConnected()) {
    ASSERT_TRUE(Sim_bRunGuarded(MX_USB_DEVICE_Init));
  }
  ASSERT_EQ(SimUsb_eAttach(speed), SIM_USB_ACK);
  ASSERT_EQ(usbRequest(0x00, 5, 7, 0), SIM_USB_ACK);
  ASSERT_EQ(usbRequest(0x00, 9, 1, 0), SIM_USB_ACK);
}

}  // namespace m4_test
