/* The persistent-data image: defaults, bounds, reception and validity. */
#include <string.h>

#include "keybed/keybed_polyat_compensation.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "persistent/persistent_data.h"
#include "port/port.h"
#include "system/serial_number.h"
#include "tests/core/core_test.h"
#include "usb/usbd_composite_identity.h"

/* The default image of the model, written out byte by byte. */
static void vExpectedDefaults(uint8_t *puImage) {
  memset(puImage, 0xFF, PERSISTENT_DATA_SIZE);
  static const uint8_t cauVersion[4] = {0x05, 0x01, 0x00, 0x13};
  memcpy(&puImage[256], cauVersion, 4);
  uint32_t uSeed = Port_uCrcUniqueId();
  for (uint32_t i = 0; i < 4u; i++) {
    puImage[260u + i] = (uint8_t)(uSeed >> (8u * i));
  }
  memcpy(&puImage[284], "st32", 4);
#if defined(M4_MODEL_K32)
  static const uint8_t cauWheels[12] = {0x20, 0x01, 0x20, 0x01,  /* minimum: 288, 288 */
#else
  static const uint8_t cauWheels[12] = {0x00, 0x00, 0x00, 0x00,  /* minimum: 0, 0 */
#endif
                                        0xFF, 0x03, 0x00, 0x00,  /* centre: 1023, 0 */
                                        0xFF, 0x07, 0xFF, 0x07}; /* maximum: 2047, 2047 */
  memcpy(&puImage[320], cauWheels, sizeof cauWheels);
  puImage[416] = 48;
  puImage[417] = 3;
#if M4_KEY_COUNT > 0
  for (uint32_t k = 0; k < M4_KEY_COUNT; k++) {
    puImage[418u + M4_KEYBED_FIRST_INDEX + k] = 4;
  }
#endif
  puImage[506] = 125;
}

static const uint8_t *puMirror(void) {
  uint8_t *puImage = NULL;
  uint32_t uLength = PERSISTENT_DATA_SIZE;
  (void)PERSISTENT_DATA_iGetPtr(&puImage, 0, &uLength);
  return puImage;
}

static void testDefaultImageByteForByte(void) {
  CORE_CHECK_EQ(puMirror()[300], 0); /* zeros until an image or defaults */
  PERSISTENT_DATA_vLoadDefaults();
  uint8_t auExpected[PERSISTENT_DATA_SIZE];
  vExpectedDefaults(auExpected);
  for (uint32_t i = 0; i < PERSISTENT_DATA_SIZE; i++) {
    CORE_CHECK_EQ(puMirror()[i], auExpected[i]);
  }
#if defined(M4_MODEL_K61)
  CORE_CHECK_EQ(puMirror()[418 + 26], 0xFF); /* below the K61's key window */
  CORE_CHECK_EQ(puMirror()[418 + 27], 4);
#endif
  CORE_CHECK_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_NONE);
  PERSISTENT_DATA_vRefresh();
  CORE_CHECK_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  CORE_CHECK_EQ(MIDI_Embedded_psGetWheelCalibration(MIDI_EMBEDDED_WHEEL_PITCH)->uCenter, 1023);
  CORE_CHECK_EQ(MIDI_Embedded_psGetWheelCalibration(MIDI_EMBEDDED_WHEEL_MODULATION)->uMax, 2047);
}

static void testPointerBounds(void) {
  static const struct {
    uint32_t uPage; /* or offset when bPage is 0 */
    int bPage;
    uint32_t uAsked;
    int32_t iResult;
    uint32_t uOffset;
    uint32_t uLength;
  } casCases[] = {
      {500, 0, 32, 0, 500, 12},
      {0, 0, 600, 0, 0, 512},
      {511, 0, 1, 0, 511, 1},
      {512, 0, 4, 1, 0, 0},
      {0xFFFFFFFFu, 0, 4, 1, 0, 0},
      {15, 1, 32, 0, 480, 32},
      {16, 1, 32, 1, 0, 0},
      {0x08000000u, 1, 32, 1, 0, 0}, /* would wrap to offset 0 */
  };
  const uint8_t *puBase = puMirror();
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCases); i++) {
    uint8_t *puOut = (uint8_t *)1;
    uint32_t uLength = casCases[i].uAsked;
    int32_t iResult = casCases[i].bPage ? PERSISTENT_DATA_iGetPtrPage(&puOut, casCases[i].uPage, &uLength)
                                        : PERSISTENT_DATA_iGetPtr(&puOut, casCases[i].uPage, &uLength);
    CORE_CHECK_EQ(iResult, casCases[i].iResult);
    CORE_CHECK_EQ(uLength, casCases[i].uLength);
    if (iResult == 0) {
      CORE_CHECK(puOut == puBase + casCases[i].uOffset);
    } else {
      CORE_CHECK(puOut == NULL);
    }
  }
}

/* An image as Linux sends it: seed 0x12345678, the given check code,
 * pitch wheel {100, 1000, 1900}, the first key at strength 8 and byte 124. */
static void vSendImage(const char *pcCheckCode, uint32_t uLength) {
  static uint8_t auImage[600];
  memset(auImage, 0xFF, sizeof auImage);
  static const uint8_t cauSeed[4] = {0x78, 0x56, 0x34, 0x12};
  memcpy(&auImage[260], cauSeed, 4);
  memcpy(&auImage[284], pcCheckCode, 4);
  static const uint8_t cauWheels[12] = {100, 0, 0, 0, 0xE8, 0x03, 0, 0, 0x6C, 0x07, 0, 0};
  memcpy(&auImage[320], cauWheels, sizeof cauWheels);
  auImage[416] = 48;
  auImage[417] = 8;
  auImage[418 + M4_KEYBED_FIRST_INDEX] = 124;
  PERSISTENT_DATA_vWriteSeqInit();
  /* In the pieces the control channel hands over. */
  uint32_t uFirst = uLength < 496u ? uLength : 496u;
  PERSISTENT_DATA_vWriteSeq(auImage, uFirst);
  PERSISTENT_DATA_vWriteSeq(&auImage[uFirst], uLength - uFirst);
  PERSISTENT_DATA_vRefresh();
}

static void testValidImageIsApplied(void) {
  vSendImage("st32", 600); /* the 88 bytes beyond 512 are dropped */
  CORE_CHECK_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  CORE_CHECK(strcmp(USBD_COMPOSITE_pcGetSerialNumber(), "12345678") == 0);
  const MidiEmbeddedWheelCalibration *psPitch = MIDI_Embedded_psGetWheelCalibration(MIDI_EMBEDDED_WHEEL_PITCH);
  CORE_CHECK_EQ(psPitch->uMin, 100);
  CORE_CHECK_EQ(psPitch->uCenter, 1000);
  CORE_CHECK_EQ(psPitch->uMax, 1900);
#if M4_KEY_COUNT > 0
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(0) > 7.99f && Keybed_PolyAT_fGetCompensation(0) < 8.01f);
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(1) == 0.0f); /* 0xFF leaves a factor alone */
#endif
}

static void testImageWithWrongCheckCodeIsNotApplied(void) {
  vSendImage("st33", 512);
  CORE_CHECK_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_INVALID);
  CORE_CHECK(USBD_COMPOSITE_pcGetSerialNumber()[0] == '\0');
  CORE_CHECK_EQ(MIDI_Embedded_psGetWheelCalibration(MIDI_EMBEDDED_WHEEL_PITCH)->uMax, 0);
  /* What the main stage then does. */
  PERSISTENT_DATA_vLoadDefaults();
  PERSISTENT_DATA_vRefresh();
  CORE_CHECK_EQ(PERSISTENT_DATA_eGetState(), PERSISTENT_DATA_STATE_VALID);
  CORE_CHECK_EQ(MIDI_Embedded_psGetWheelCalibration(MIDI_EMBEDDED_WHEEL_PITCH)->uMax, 2047);
  uint8_t auSeed[4];
  CORE_CHECK_EQ(iGetSerialNumber(auSeed, 4), 0);
  CORE_CHECK_EQ(strlen(USBD_COMPOSITE_pcGetSerialNumber()), 8);
}

static void testShortImageLeavesTheRest(void) {
  PERSISTENT_DATA_vLoadDefaults();
  static const uint8_t cauBytes[4] = {1, 2, 3, 4};
  PERSISTENT_DATA_vWriteSeqInit();
  PERSISTENT_DATA_vWriteSeq(cauBytes, 4);
  CORE_CHECK_EQ(puMirror()[3], 4);
  CORE_CHECK_EQ(puMirror()[4], 0xFF);
  CORE_CHECK_EQ(puMirror()[284], 's');
  PERSISTENT_DATA_vWrite(cauBytes, 510, 4); /* clipped at 512 */
  CORE_CHECK_EQ(puMirror()[511], 2);
  PERSISTENT_DATA_vWrite(cauBytes, 512, 4);
}

static void testHandlersRefuseOtherLengths(void) {
  uint8_t auItem[8] = {0};
  CORE_CHECK_EQ(PERSISTENT_DATA_iGetVersion(auItem, 3), 1);
  CORE_CHECK_EQ(PERSISTENT_DATA_iGetCheckCode(auItem, 5), 1);
  CORE_CHECK_EQ(MIDI_Embedded_iGetWheelMaxDefault(auItem, 2), 1);
  CORE_CHECK_EQ(auItem[0], 0);
  CORE_CHECK(iGetSerialNumber(auItem, 3) != 0);
  CORE_CHECK_EQ(auItem[0], 0);
  CORE_CHECK(CoreTest_bTraceHasLine("ERR  ", "Serial number calculation failed.\n"));
  CORE_CHECK_EQ(USBD_COMPOSITE_iSetUSBSerialNumber(auItem, 8), 3);
}

static void testCompensationItemRules(void) {
  uint8_t auItem[KEYBED_POLYAT_ITEM_LENGTH];
  CORE_CHECK_EQ(Keybed_PolyAT_iGetCompensationDefault(auItem, KEYBED_POLYAT_ITEM_LENGTH), 0);
  auItem[90] = 0;
  CORE_CHECK_EQ(Keybed_PolyAT_iSetCompensation(auItem, KEYBED_POLYAT_ITEM_LENGTH), 0);
  CORE_CHECK_EQ(auItem[90], 125);
#if M4_KEY_COUNT > 0
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(M4_KEY_COUNT - 1u) == 1.0f); /* default: every factor 1 */
#endif
  auItem[1] = 9;
  CORE_CHECK_EQ(Keybed_PolyAT_iSetCompensation(auItem, KEYBED_POLYAT_ITEM_LENGTH), 1);
  auItem[1] = 3;
  auItem[0] = 47;
  CORE_CHECK_EQ(Keybed_PolyAT_iSetCompensation(auItem, KEYBED_POLYAT_ITEM_LENGTH), 1);
  CORE_CHECK_EQ(Keybed_PolyAT_iSetCompensation(auItem, 90), 1);
}

static const CoreTestCase casCases[] = {
    {"DefaultImageByteForByte", testDefaultImageByteForByte},
    {"PointerBounds", testPointerBounds},
    {"ValidImageIsApplied", testValidImageIsApplied},
    {"ImageWithWrongCheckCodeIsNotApplied", testImageWithWrongCheckCodeIsNotApplied},
    {"ShortImageLeavesTheRest", testShortImageLeavesTheRest},
    {"HandlersRefuseOtherLengths", testHandlersRefuseOtherLengths},
    {"CompensationItemRules", testCompensationItemRules},
};

const CoreTestSuite csPersistentDataTests = {"PersistentData", casCases, CORE_TEST_COUNT(casCases)};
