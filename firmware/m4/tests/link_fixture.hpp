// The simulator with Linux on the other end of the rpmsg link: the firmware
// boots to its handshake stage and the test plays Linux on the channels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim_fixture.hpp"

extern "C" {
#include "main/main_startup.h"
#include "openamp/openamp.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "system/byte_order.h"
}

namespace m4_test {

using Bytes = std::vector<uint8_t>;

// The channels' addresses on the coprocessor.
constexpr uint32_t kOdr = 1024;
constexpr uint32_t kSdb = 1025;
constexpr uint32_t kCtrl = 1026;
constexpr uint32_t kHid = 1027;
constexpr uint32_t kMidi = 1028;
constexpr uint32_t kTty = 1029;

struct LinuxMessage {
  uint32_t source;
  uint32_t destination;
  Bytes bytes;
  uint64_t timeUs;  // when the coprocessor sent it
};

inline Bytes u32le(uint32_t value) {
  Bytes bytes(4);
  ByteOrder_vPutU32(bytes.data(), value);
  return bytes;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A control frame: length (header included), command, payload.
inline Bytes controlFrame(uint32_t command, const Bytes &payload = {}) {
  return concat({u32le(static_cast<uint32_t>(8 + payload.size())), u32le(command), payload});
}

// Universal MIDI Packets as words on the MIDI channel, and back.
inline Bytes umpBytes(std::initializer_list<uint32_t> words) {
  Bytes bytes;
  for (uint32_t word : words) {
    const Bytes le = u32le(word);
    bytes.insert(bytes.end(), le.begin(), le.end());
  }
  return bytes;
}

inline std::vector<uint32_t> wordsOf(const Bytes &bytes) {
  std::vector<uint32_t> words;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    words.push_back(ByteOrder_uGetU32(&bytes[i]));
  }
  return words;
}

// What left on the DIN MIDI output, with the times, and the bytes alone.
inline std::vector<SimDinByte> dinSent() {
  uint32_t count = 0;
  const SimDinByte *sent = Sim_psDinGetSent(&count);
  return std::vector<SimDinByte>(sent, sent + count);
}

inline Bytes dinBytes() {
  const std::vector<SimDinByte> sent = dinSent();
  Bytes bytes(sent.size());
  std::transform(sent.begin(), sent.end(), bytes.begin(),
                 [](const SimDinByte &one) { return one.uByte; });
  return bytes;
}

// How many log lines contain the text.
inline size_t linesContaining(const std::string &text) {
  size_t count = 0;
  for (const std::string &line : traceLines()) {
    count += line.find(text) != std::string::npos ? 1 : 0;
  }
  return count;
}

class LinkTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    fromFirmware.clear();
    SimRpmsg_vSetLinuxReceiver(&LinkTest::receive, nullptr);
  }

  // Linux attaches at once; the handshake stage begins about 320 ms later.
  static void bootToHandshake() {
    Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
    ASSERT_TRUE(Sim_bBoot());
    ASSERT_GT(runUntilMainState(MAIN_STATE_HANDSHAKE, us(1000)), 0u);
  }

  static void runFor(double milliseconds) { Sim_vRunUntil(Sim_uGetNowUs() + us(milliseconds)); }

  // Linux's end of a channel has its own address.
  static uint32_t linuxAddress(uint32_t channel) { return channel + 0x1000; }

  static bool linuxSend(uint32_t channel, const Bytes &bytes) {
    return SimRpmsg_bLinuxSend(linuxAddress(channel), channel, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // As rpmsg_write: pieces of at most 496 bytes.
  static uint32_t linuxWrite(uint32_t channel, const Bytes &bytes) {
    return SimRpmsg_uLinuxWrite(linuxAddress(channel), channel, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Linux's first message on a channel (its endpoint's kickoff).
  static void linuxOpen(uint32_t channel) {
    ASSERT_TRUE(linuxSend(channel, {0x00, 0x00}));
    runFor(1);
  }

  // The messages the coprocessor sent from a channel, oldest first.
  static std::vector<LinuxMessage> messagesFrom(uint32_t channel) {
    std::vector<LinuxMessage> found;
    for (const LinuxMessage &message : fromFirmware) {
      if (message.source == channel && message.destination != RPMSG_ADDR_NAME_SERVICE) {
        found.push_back(message);
      }
    }
    return found;
  }
  // Everything a channel's stream carried to Linux.
  static Bytes streamFrom(uint32_t channel) {
    Bytes all;
    for (const LinuxMessage &message : messagesFrom(channel)) {
      all.insert(all.end(), message.bytes.begin(), message.bytes.end());
    }
    return all;
  }

  // The name-service announcements: {name, address} in order.
  static std::vector<std::pair<std::string, uint32_t>> announcements() {
    std::vector<std::pair<std::string, uint32_t>> found;
    for (const LinuxMessage &message : fromFirmware) {
      if (message.destination == RPMSG_ADDR_NAME_SERVICE && message.bytes.size() == RPMSG_NAME_SIZE + 8) {
        std::string name(reinterpret_cast<const char *>(message.bytes.data()), RPMSG_NAME_SIZE);
        name.resize(std::strlen(name.c_str()));
        found.emplace_back(name, ByteOrder_uGetU32(&message.bytes[RPMSG_NAME_SIZE]));
      }
    }
    return found;
  }

  static inline std::vector<LinuxMessage> fromFirmware;

 private:
  static void receive(void *, uint32_t source, uint32_t destination, const uint8_t *payload, uint32_t length) {
    fromFirmware.push_back({source, destination, Bytes(payload, payload + length), Sim_uGetNowUs()});
  }
};

}  // namespace m4_test
