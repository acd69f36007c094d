/* Aftertouch: the pressure curve with its settings and compensation, and
 * the channel modes applied to the keys' messages. */
#include "config/m4_model.h"
#include "keybed/keybed_polyat.h"
#include "keybed/keybed_polyat_compensation.h"
#include "keybed/keybed_polyat_curves.h"
#include "keybed/keybed_polyat_settings.h"
#include "tests/core/core_test.h"

#define KEY_WHITE 0u
#define KEY_BLACK 1u

#if M4_KEY_COUNT > 0
/* The default item: every key of the model gets factor 1. */
static void vApplyDefaultCompensation(uint8_t *puItem) {
  (void)Keybed_PolyAT_iGetCompensationDefault(puItem, KEYBED_POLYAT_ITEM_LENGTH);
  (void)Keybed_PolyAT_iSetCompensation(puItem, KEYBED_POLYAT_ITEM_LENGTH);
}

/* A refusal gives 0xFFFF, which no 8-bit pressure can equal, so it cannot pass for a value. */
static uint32_t uPressure(uint32_t uReading, uint32_t uKey) {
  uint8_t uValue = 0xEE;
  if (Keybed_PolyAT_uGetPressure(uReading, uKey, &uValue) != 0u) {
    return 0xFFFFu;
  }
  return uValue;
}
#endif

static void testPressureEnds(void) {
  uint8_t uValue = 0xEE;
#if defined(M4_MODEL_K32)
  /* Bits 5-11 of the reading, no curve; keys 0-31. */
  CORE_CHECK_EQ(Keybed_PolyAT_uGetPressure(0, 32, &uValue), 1);
  CORE_CHECK_EQ(uValue, 0xEE);
  /* The low five bits are dropped: 4095 / 32 gives 127, and 31 / 32 gives 0 below. */
  CORE_CHECK_EQ(Keybed_PolyAT_uGetPressure(4095, 31, &uValue), 0);
  CORE_CHECK_EQ(uValue, 127);
  CORE_CHECK_EQ(Keybed_PolyAT_uGetPressure(31, 0, &uValue), 0);
  CORE_CHECK_EQ(uValue, 0);
#else
  CORE_CHECK_EQ(Keybed_PolyAT_uGetPressure(0, M4_KEY_COUNT, &uValue), 1);
  /* A refused key must leave the caller's byte as it was; 0xEE is above 127 and so cannot be a
     pressure. */
  CORE_CHECK_EQ(uValue, 0xEE);
#endif
#if M4_KEY_COUNT > 0
  CORE_CHECK_EQ(uPressure(0, 0), 0); /* no compensation applied yet: factor 0 */
  uint8_t auItem[KEYBED_POLYAT_ITEM_LENGTH];
  vApplyDefaultCompensation(auItem);
  /* The scale runs backwards: reading 0 is the hardest press, and pressure has faded to 0 near
     59578. */
  CORE_CHECK_EQ(uPressure(0, 0), 127);
  CORE_CHECK_EQ(uPressure(0, M4_KEY_COUNT - 1u), 127);
  CORE_CHECK_EQ(uPressure(59577, 0), 0);
  CORE_CHECK_EQ(uPressure(59578, KEY_BLACK), 0);
  /* Readings above 59578 need a limit. An unsigned difference 59578 - 0xFFFFFFFF would wrap to
     59579 and look like a full press. */
  CORE_CHECK_EQ(uPressure(0xFFFFFFFFu, KEY_BLACK), 0);
#endif
}

/* The exponent from a byte: 0 gives 1, 255 gives 4 (r to the fourth),
 * 128 about 2.506 (between r squared and r cubed); gain byte 0 gives 95.25. */
static void testExponentsAndInterpolation(void) {
#if M4_KEY_COUNT > 0 && !defined(M4_MODEL_K88)
  uint8_t auItem[KEYBED_POLYAT_ITEM_LENGTH];
  vApplyDefaultCompensation(auItem);
  /* reading 18332: r = 41246 x 1.3 / 59578 = 0.899997 */
  static const struct {
    uint8_t uExponentByte;
    uint32_t uValue;
  } casCases[] = {{0, 85}, {128, 73}, {255, 62}};
  CORE_CHECK_EQ(Keybed_PolyAT_eSetGain(KEY_WHITE, 0), 0);
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCases); i++) {
    CORE_CHECK_EQ(Keybed_PolyAT_eSetBehaviour(KEY_WHITE, casCases[i].uExponentByte), 0);
    /* Fractions are cut off, not rounded: with exponent 1, 0.899997 x 95.25 = 85.72 gives 85, and
       with exponent 4, 0.6561 x 95.25 = 62.49 gives 62. */
    CORE_CHECK_EQ(uPressure(18332, KEY_WHITE), casCases[i].uValue);
  }
  /* black keys keep their own settings: exponent 3, gain 127 */
  CORE_CHECK_EQ(uPressure(18332, KEY_BLACK + 2u), 92); /* key 3 is black too: 0.728991 x 127 */
  CORE_CHECK_EQ(Keybed_PolyAT_eSetThreshold(KEY_BLACK, 255), 0); /* 0.75 */
  /* The curve value 0.728991 is below 0.75, so the reading that gave 92 now gives nothing. */
  CORE_CHECK_EQ(uPressure(18332, KEY_BLACK), 0);
#endif
}

static void testSettingsRefuseAThirdColour(void) {
  /* Copied by value, so the calls that follow cannot alter the reference they are compared with. */
  const KeybedPolyATParams sBefore = *Keybed_PolyAT_psGetParams(KEY_BLACK);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetBehaviour(2, 10), 1);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetGain(2, 10), 1);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetThreshold(2, 10), 1);
  CORE_CHECK(Keybed_PolyAT_psGetParams(2) == 0);
  CORE_CHECK(Keybed_PolyAT_psGetParams(KEY_BLACK)->fExponent == sBefore.fExponent);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetGain(KEY_BLACK, 255), 0);
  /* Gain byte 255 gives 158.75 as byte 0 gives 95.25. Both are exact in binary, which allows the
     comparison with ==. */
  CORE_CHECK(Keybed_PolyAT_psGetParams(KEY_BLACK)->fGain == 158.75f);
  /* White still has its starting gain, although the exponent test lowers it, because the firmware
     is reset before every case. */
  CORE_CHECK(Keybed_PolyAT_psGetParams(KEY_WHITE)->fGain == 127.0f);
}

static void testCompensationScalesKeysOfTheWindowOnly(void) {
#if M4_KEY_COUNT > 0
  uint8_t auItem[KEYBED_POLYAT_ITEM_LENGTH];
  /* The default has to be applied first: it gives keys 1 and 2 the factor 1, so that "kept" can be
     told from the factor 0 of a fresh start. */
  vApplyDefaultCompensation(auItem);
  auItem[1] = 8;
  /* Key bytes start at byte 2 of the item, and the model's key 0 lies M4_KEYBED_FIRST_INDEX bytes
     further on. */
  auItem[2u + M4_KEYBED_FIRST_INDEX] = 124;      /* key 0: factor 8 */
  auItem[2u + M4_KEYBED_FIRST_INDEX + 1u] = 3;   /* key 1: kept */
  auItem[2u + M4_KEYBED_FIRST_INDEX + 2u] = 125; /* key 2: kept */
  if (M4_KEYBED_FIRST_INDEX > 0u) {
    auItem[2u + M4_KEYBED_FIRST_INDEX - 1u] = 124; /* below the model's window */
  }
  CORE_CHECK_EQ(Keybed_PolyAT_iSetCompensation(auItem, KEYBED_POLYAT_ITEM_LENGTH), 0);
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(0) == 8.0f);
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(1) == 1.0f);
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(2) == 1.0f);
  /* The first index past the last key reads as factor 0. */
  CORE_CHECK(Keybed_PolyAT_fGetCompensation(M4_KEY_COUNT) == 0.0f);
  /* a light press counts eight times as much on key 0 */
  CORE_CHECK_EQ(uPressure(52000, 0), 127);
  /* Reading 52000 is a press of 7578 / 59578 = 0.127. Eight times that is 1.02, which reaches the
     top on key 0, while key 4 still has factor 1. */
  CORE_CHECK(uPressure(52000, 4) < 20u);
#endif
}

/* A type-2 UMP of group 3. */
#define uMessage(status, data1, data2) (0x23000000u | ((uint32_t)(status) << 16) | ((data1) << 8) | (data2))

typedef struct {
  uint32_t uWord;
  int32_t eResult;
  uint32_t uWordAfter; /* 0: unchanged */
} ModeStep;

/* Runs the steps in order on one set of modes, so each step builds on the sums left by those
   before it. Returns the 1-based number of the first step that differs, which then appears in the
   failure report, or 0. */
static int32_t eRunSteps(KeybedPolyATModes *psModes, const ModeStep *pasSteps, uint32_t uCount) {
  for (uint32_t i = 0; i < uCount; i++) {
    /* A new message for every step, because processing may rewrite the word in place. */
    Ump sUmp = {{pasSteps[i].uWord, 0, 0, 0}};
    int32_t eResult = Keybed_PolyAT_eProcessUMP(psModes, &sUmp);
    uint32_t uExpected = pasSteps[i].uWordAfter != 0u ? pasSteps[i].uWordAfter : pasSteps[i].uWord;
    if (eResult != pasSteps[i].eResult || sUmp.auWords[0] != uExpected) {
      return (int32_t)i + 1;
    }
  }
  return 0;
}

static void testModesOffAndPolyphonic(void) {
  KeybedPolyATModes sModes;
  Keybed_PolyAT_vInit(&sModes);
  /* Mode channels count from 0, like the low digit of the status byte: 2 is the channel of 0x92
     and 0xA2. Only key pressure is held back there, with result 1, while notes pass. */
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 2, KEYBED_POLYAT_MODE_OFF), 0);
  static const ModeStep casSteps[] = {
      {uMessage(0x92, 60, 100), 0, 0},  {uMessage(0xA2, 60, 50), 1, 0}, {uMessage(0x82, 60, 0), 0, 0},
      {uMessage(0xA3, 60, 50), 0, 0},  /* channel 4 stays polyphonic */
      {uMessage(0xB3, 7, 50), 0, 0},
  };
  CORE_CHECK_EQ(eRunSteps(&sModes, casSteps, CORE_TEST_COUNT(casSteps)), 0);
}

static void testChannelPressureSumsTheKeys(void) {
  KeybedPolyATModes sModes;
  Keybed_PolyAT_vInit(&sModes);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 0, KEYBED_POLYAT_MODE_CHANNEL), 0);
  /* Key pressure turns into channel pressure with the sum in the first data byte. The sum is kept
     unclipped: after 80 + 70 = 150, releasing key 64 leaves 80, where a stored 127 would leave 57.
     A control change gives 2 here but 0 on a polyphonic channel. */
  static const ModeStep casSteps[] = {
      {uMessage(0x90, 60, 90), 0, 0},
      {uMessage(0xA0, 60, 60), 0, uMessage(0xD0, 60, 0)},
      {uMessage(0xA0, 64, 70), 0, uMessage(0xD0, 127, 0)}, /* 130 clipped */
      {uMessage(0xA0, 60, 80), 1, 0},                      /* 150: still at the top */
      {uMessage(0x80, 64, 0), 0, 0},                       /* 80 left */
      {uMessage(0xA0, 60, 81), 0, uMessage(0xD0, 81, 0)},
      {uMessage(0xB0, 1, 2), 2, 0},
      {uMessage(0xA1, 60, 5), 0, 0}, /* channel 2 is polyphonic */
  };
  CORE_CHECK_EQ(eRunSteps(&sModes, casSteps, CORE_TEST_COUNT(casSteps)), 0);
  CORE_CHECK_EQ(sModes.asChannels[0].uSum, 81);
}

static void testTheEleventhKeyIsDropped(void) {
  KeybedPolyATModes sModes;
  Keybed_PolyAT_vInit(&sModes);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 5, KEYBED_POLYAT_MODE_CHANNEL), 0);
  /* Every key presses with 1, so the sum sent after each message equals the number of slots in
     use. */
  for (uint32_t k = 0; k < KEYBED_POLYAT_SLOTS; k++) {
    Ump sUmp = {{uMessage(0xA5, 40u + k, 1), 0, 0, 0}};
    CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sUmp), 0);
    CORE_CHECK_EQ(sUmp.auWords[0], uMessage(0xD5, k + 1u, 0));
  }
  Ump sEleventh = {{uMessage(0xA5, 70, 9), 0, 0, 0}};
  CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sEleventh), 1);
  /* The dropped key must not count: its 9 would have made the sum 19. */
  CORE_CHECK_EQ(sModes.asChannels[5].uSum, 10);
  /* a released key frees its slot for the eleventh */
  Ump sOff = {{uMessage(0x85, 43, 0), 0, 0, 0}};
  CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sOff), 0);
  /* The refused message still holds its original word and can be sent again. Key 43 took its 1
     away, so the sum is 10 - 1 + 9 = 18. */
  CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sEleventh), 0);
  CORE_CHECK_EQ(sEleventh.auWords[0], uMessage(0xD5, 18, 0));
}

static void testAModeChangeClearsTheChannel(void) {
  KeybedPolyATModes sModes;
  Keybed_PolyAT_vInit(&sModes);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 15, KEYBED_POLYAT_MODE_CHANNEL), 0);
  Ump sUmp = {{uMessage(0xAF, 60, 100), 0, 0, 0}};
  CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sUmp), 0);
  /* Setting the mode the channel already has clears it as well. */
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 15, KEYBED_POLYAT_MODE_CHANNEL), 0);
  CORE_CHECK_EQ(sModes.asChannels[15].uSum, 0);
  CORE_CHECK_EQ(sModes.asChannels[15].asSlots[0].uPressure, 0);
  /* The word is written anew because the first call turned it into channel pressure. If the old
     100 were still counted, the result would be clipped to 127 instead of being 10. */
  sUmp.auWords[0] = uMessage(0xAF, 61, 10);
  CORE_CHECK_EQ(Keybed_PolyAT_eProcessUMP(&sModes, &sUmp), 0);
  CORE_CHECK_EQ(sUmp.auWords[0], uMessage(0xDF, 10, 0));
  /* Channels end at 15, and 3 is not a mode. Both are refused with 2, and channel 0 keeps the
     polyphonic mode it got from the initialisation. */
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 16, 1), 2);
  CORE_CHECK_EQ(Keybed_PolyAT_eSetMode(&sModes, 0, 3), 2);
  CORE_CHECK_EQ(sModes.asChannels[0].uMode, KEYBED_POLYAT_MODE_POLYPHONIC);
}

static const CoreTestCase casCases[] = {
    {"PressureEnds", testPressureEnds},
    {"ExponentsAndInterpolation", testExponentsAndInterpolation},
    {"SettingsRefuseAThirdColour", testSettingsRefuseAThirdColour},
    {"CompensationScalesKeysOfTheWindowOnly", testCompensationScalesKeysOfTheWindowOnly},
    {"ModesOffAndPolyphonic", testModesOffAndPolyphonic},
    {"ChannelPressureSumsTheKeys", testChannelPressureSumsTheKeys},
    {"TheEleventhKeyIsDropped", testTheEleventhKeyIsDropped},
    {"AModeChangeClearsTheChannel", testAModeChangeClearsTheChannel},
};

const CoreTestSuite csKeybedAftertouchTests = {"KeybedAftertouch", casCases, CORE_TEST_COUNT(casCases)};
