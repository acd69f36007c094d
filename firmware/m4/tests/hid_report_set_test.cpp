// The HID report set: descriptor, current reports and the output dispatcher.
#include <map>
#include <string>
#include <tuple>

#include "tests/link_fixture.hpp"
#include "tests/m4_test_names.hpp"

extern "C" {
#include "hid/hid_in.h"
#include "hid/hid_out.h"
#include "hid/hid_report_descriptor.h"
#include "keybed/keybed_polyat_settings.h"
#include "leds/leds_globals.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "routing/routing.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_main_copro_config.h"
#else
#include "erp/erp_copro_config.h"
#include "erp/erp_copro_report.h"
#include "keybed/keybed_copro_config.h"
#include "touchstrip/touchstrip_copro_config.h"
#endif
}

namespace m4_test {
namespace {

// What a HID report descriptor declares: per report id, its kind (the main
// item's tag) and its size in bytes after the id.
struct DeclaredReport {
  // The item's prefix with its two size bits masked off, so 0x81 is stored as 0x80.
  uint8_t mainItem;
  uint32_t bytes;
  // EXPECT_EQ on two maps of reports compares their values with this.
  bool operator==(const DeclaredReport &) const = default;
};

// Walks the descriptor item by item, each a prefix byte with up to four data bytes. Report size
// and count stay in force until replaced, as HID global items do, so they carry over to the next
// report; only the bit total starts again at a report id. Items that do not bear on the size, such
// as usages and collections, are stepped over by their length.
std::map<uint8_t, DeclaredReport> parseDescriptor(const uint8_t *descriptor, uint32_t length) {
  std::map<uint8_t, DeclaredReport> reports;
  uint32_t size = 0;
  uint32_t count = 0;
  uint32_t bits = 0;
  uint8_t id = 0;
  for (uint32_t i = 0; i < length;) {
    const uint8_t prefix = descriptor[i];
    // The size code 3 means four data bytes; 0 to 2 mean themselves. The first item, 06 01 FF, has
    // code 2, so the loop moves on by 3.
    const uint32_t dataSize = (prefix & 3u) == 3u ? 4u : prefix & 3u;
    uint32_t data = 0;
    for (uint32_t b = 0; b < dataSize; ++b) {
      // Item data is little-endian: 01 FF gives 0xFF01.
      data |= static_cast<uint32_t>(descriptor[i + 1 + b]) << (8 * b);
    }
    switch (prefix & 0xFCu) {
      case 0x84:  // report id
        id = static_cast<uint8_t>(data);
        bits = 0;
        break;
      case 0x74:  // report size
        size = data;
        break;
      case 0x94:  // report count
        count = data;
        break;
      case 0x80:  // input
      case 0x90:  // output
      case 0xB0:  // feature
        // A report can consist of several main items, which all add to its size. One with size 1
        // and count 32 adds 32 bits, or 4 bytes.
        bits += size * count;
        // Written again at each main item, so the last one leaves the total for the id.
        reports[id] = {static_cast<uint8_t>(prefix & 0xFCu), bits / 8};
        break;
      default:
        break;
    }
    i += 1 + dataSize;
  }
  return reports;
}

TEST(M4_SUITE(HidReportDescriptor), DeclaresEveryReportWithItsSize) {
  uint32_t length = 0;
  const uint8_t *descriptor = HID_puGetReportDescriptor(&length);
  ASSERT_EQ(length, kK32 ? 934u : 1001u);
  const Bytes head(descriptor, descriptor + 23);
  EXPECT_EQ(head, (Bytes{0x06, 0x01, 0xFF, 0x09, 0x00, 0xA1, 0x01,                 // vendor application
                         0x09, 0x01, 0xA1, 0x02, 0x85, 0x01,                       // report 0x01
                         0x09, 0x02, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                         static_cast<uint8_t>(kK32 ? 32 : 40)}));
  EXPECT_EQ(descriptor[length - 1], 0xC0);

  // The same masked prefixes that parseDescriptor stores.
  constexpr uint8_t in = 0x80, out = 0x90, feature = 0xB0;
  // Reports both models share; the branches below add those whose presence or size depends on the
  // model.
  std::map<uint8_t, DeclaredReport> expected = {
      {0x80, {out, 42}}, {0xA0, {out, 14}}, {0xA1, {out, 203}}, {0xA2, {out, 44}}, {0xA4, {out, 128}},
      {0xAA, {in, 62}},  {0xAF, {out, 2}},  {0xD0, {feature, 32}}, {0xD8, {feature, 32}},
      {0xD9, {feature, 32}}, {0xF3, {out, 1}}, {0xF4, {out, 32}},
  };
  if (kK32) {
    expected.insert({{0x01, {in, 6}}, {0x02, {in, 22}}, {0x03, {in, 2}}, {0x04, {in, 6}}, {0x05, {in, 12}},
                     {0x81, {out, 18}}, {0x82, {out, 32}}, {0x83, {out, 26}}, {0xA3, {out, 72}}});
  } else {
    expected.insert({{0x01, {in, 6}}, {0x02, {in, 27}}, {0x03, {in, 12}}, {0x40, {in, 13}}, {0x81, {out, 30}},
                     {0x82, {out, static_cast<uint32_t>(M4_KEY_COUNT)}}, {0xA3, {out, 144}}});
  }
  // Equality of the maps also fails on a report declared but not expected here.
  EXPECT_EQ(parseDescriptor(descriptor, length), expected);
}

#define HID_REPORT_SET M4_SUITE(HidReportSet)
class HID_REPORT_SET : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The vector is static and would otherwise still hold the previous test's results.
    acknowledged.clear();
    bootToHandshake();
  }

  // Returns the dispatcher's result, while a call of the acknowledge callback shows up separately
  // in acknowledged. The zero padding means that parameters a test leaves out read as 0.
  static int32_t dispatch(Bytes report, uint32_t source = HID_SOURCE_LINUX) {
    report.resize(256, 0);  // a source's buffer holds the largest report
    return HID_Out_iReportRxCallback(report.data(), 256, source, acknowledge);
  }

  // Static because the callback receives only a result and no object to store it in.
  static inline std::vector<int32_t> acknowledged;

 private:
  static void acknowledge(int32_t result) { acknowledged.push_back(result); }
};

// Lengths here are one more than the descriptor's, for the id byte: 0xAA declares 62 and gives 63.
// All sixteen pages from 0xD0 to 0xDF can be fetched, although the descriptor declares only 0xD0,
// 0xD8 and 0xD9.
TEST_F(HID_REPORT_SET, CurrentReportsHaveTheirLengthsWithTheId) {
  std::map<uint32_t, uint32_t> expected = {{0x01, 7}, {0xAA, 63}};
  for (uint32_t page = 0xD0; page <= 0xDF; ++page) {
    expected[page] = 33;
  }
  if (kK32) {
    expected.insert({{0x02, 23}, {0x03, 3}, {0x04, 7}, {0x05, 13}});
  } else {
    expected.insert({{0x02, 28}, {0x03, 13}});
  }
  // Going through all 256 ids also checks that those outside the table are answered as unknown.
  for (uint32_t id = 0; id < 256; ++id) {
    uint8_t *report = nullptr;
    uint32_t length = 0;
    const int32_t result = HID_In_iGetReportPtr(id, &report, &length);
    const auto known = expected.find(id);
    if (known == expected.end()) {
      EXPECT_EQ(result, HID_RESULT_UNKNOWN_REPORT) << id;
      continue;
    }
    // Stops the test before the pointer is read when no report was given.
    ASSERT_EQ(result, 0) << id;
    EXPECT_EQ(length, known->second) << id;
    EXPECT_EQ(report[0], id);
  }
}

TEST_F(HID_REPORT_SET, AFeatureReportCarriesItsPageOfTheImage) {
  Bytes image(PERSISTENT_DATA_SIZE);
  for (size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<uint8_t>(i ^ 0x5A);
  }
  PERSISTENT_DATA_vWrite(image.data(), 0, PERSISTENT_DATA_SIZE);
  uint8_t *report = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(HID_In_iGetReportPtr(0xDF, &report, &length), 0);
  // Page 0xDF is the sixteenth, so it starts at 15 * 32 = 480 and runs to the end of the image.
  // Its first data byte is 480 ^ 0x5A cut to a byte, 0xBA.
  EXPECT_EQ(Bytes(report, report + length), concat({{0xDF}, Bytes(image.begin() + 480, image.end())}));
}

TEST_F(HID_REPORT_SET, UnknownOutputReportsAreRefusedWithoutAcknowledge) {
  for (uint8_t id : {0x55, 0xA5, 0xAE, 0x00}) {
    EXPECT_EQ(dispatch({id}), HID_RESULT_REFUSED) << int(id);
  }
  EXPECT_TRUE(acknowledged.empty());
  // A known report goes through the same path to show that the callback does work; its brightness
  // of 150 is limited to 100.
  EXPECT_EQ(dispatch({0xF3, 150}), 0);
  EXPECT_EQ(LEDs_Globals_uGetBrightnessSetpoint(), 100u);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});
}

// Command report 0xF4: sub-command, bytes 2-4, the result and whether and how
// it is acknowledged.
struct CommandCase {
  std::string name;
  Bytes parameters;  // bytes 1..
  // What the dispatcher returns; the callback can get a different value, as when calibrating
  // nothing known returns 0 but acknowledges 1.
  int32_t result;
  std::vector<int32_t> acknowledged;
};

// Items that give a non-zero result are not acknowledged at all. The accepted ones leave their
// settings behind, and the checks after the loop read them back, so a case added later must not
// overwrite those values.
TEST_F(HID_REPORT_SET, CommandReportItemsGiveTheirResults) {
  const std::vector<CommandCase> cases = {
      {"aftertouch mode above 2", {34, 0x05, 4, 3}, 2, {}},
      {"aftertouch mode", {34, 0x05, 4, 1}, 0, {0}},
      {"black keys' curve", {34, 0x21, 4, 255}, 0, {0}},
      {"dead time", {34, 0x50, 4, 30}, 0, {0}},
      {"unknown keyboard item", {34, 0x22, 4, 1}, 3, {}},
      {"pedal setting", {34, 1, 3, 77}, 0, {0}},
      {"pedal beyond the inputs", {34, kK32 ? 2 : 4, 3, 1}, -1, {}},
      {"unknown class", {34, 0, 5, 0}, 3, {}},
      {"raw data mode", {2, 3}, kK32 ? 3 : 0, kK32 ? std::vector<int32_t>{} : std::vector<int32_t>{0}},
      {"calibrate a pedal", {17, 1, 3}, 0, {0}},
      {"calibrate nothing known", {17, 1, 9}, 0, {1}},
      {"unknown sub-command", {99}, 3, {}},
  };
  for (const CommandCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is compared with its own acknowledgements only.
    acknowledged.clear();
    EXPECT_EQ(dispatch(concat({{0xF4}, c.parameters})), c.result);
    EXPECT_EQ(acknowledged, c.acknowledged);
  }
  // From the item 0x05 with value 1 above; the next line's exponent of 4.0 comes from item 0x21
  // with value 255.
  EXPECT_EQ(Keybed_psGetPolyATModes()->asChannels[5].uMode, 1u);
  EXPECT_FLOAT_EQ(Keybed_PolyAT_psGetParams(1)->fExponent, 4.0f);
  EXPECT_EQ(MIDI_Embedded_psGetPedalCalibration(1)->uMin, 32u);  // raw 0 + margin
#if defined(M4_MODEL_K32)
  EXPECT_EQ(K32_Main_Copro_Config_uGetItem(K32_MAIN_COPRO_ITEM_DEAD_TIME), 30u);
  EXPECT_EQ(K32_Main_Copro_Config_uGetPedalSetting(1), 77u);
#else
  EXPECT_EQ(Keybed_Copro_Config_uGetItem(KEYBED_COPRO_ITEM_DEAD_TIME), 30u);
  EXPECT_EQ(ERP_Copro_Config_uGetPedalSetting(1), 77u);
  // The single raw data command with parameter 3 leaves both this mode and the touch strip's at 1.
  EXPECT_EQ(ERP_Copro_Config_uGetMode(), 1u);
  EXPECT_EQ(Touchstrip_Copro_Config_uGetMode(), 1u);
#endif
}

// The frame starts at byte 2, behind the id and the sub-command. The report declares 32 bytes
// after its id, which leaves 31 for the frame, so a length of 32 is one too many even though the
// buffer has 256.
TEST_F(HID_REPORT_SET, ATunnelledFrameGoesToLinuxOnlyWhenItFitsTheReport) {
  linuxOpen(kCtrl);
  const Bytes frame = controlFrame(300, {0x10, 0x20, 0x30});
  EXPECT_EQ(dispatch(concat({{0xF4, 0xA0}, frame}), HID_SOURCE_USB), 0);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});
  // A length field beyond the 31 bytes the report carries is refused.
  EXPECT_EQ(dispatch(concat({{0xF4, 0xA0}, u32le(32), u32le(300)})), HID_RESULT_REFUSED);
  EXPECT_EQ(acknowledged.size(), 1u);
  runFor(1);
  // Only the first frame may arrive; the refused one must leave nothing in the stream.
  EXPECT_EQ(streamFrom(kCtrl), frame);
}

TEST_F(HID_REPORT_SET, SavingTheCalibrationSendsItToLinux) {
  linuxOpen(kCtrl);
  EXPECT_EQ(dispatch({0xF4, 21}), 0);
  EXPECT_EQ(acknowledged, std::vector<int32_t>{0});
  runFor(1);
  std::vector<uint32_t> commands;
  for (const LinuxMessage &message : messagesFrom(kCtrl)) {
    // One message can carry several frames back to back. Each begins with its length, which counts
    // the header too, and then its command, so adding the length leads to the next frame.
    for (size_t at = 0; at + 8 <= message.bytes.size(); at += ByteOrder_uGetU32(&message.bytes[at])) {
      commands.push_back(ByteOrder_uGetU32(&message.bytes[at + 4]));
    }
  }
  // The order counts as well: command 3 once, then command 100 four times.
  EXPECT_EQ(commands, (std::vector<uint32_t>{3, 100, 100, 100, 100}));
}

}  // namespace
}  // namespace m4_test
