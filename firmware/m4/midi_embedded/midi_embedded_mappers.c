/*
 * Turns readings of buttons, encoders, pedals, wheels and the touch strip into MIDI messages by
 * their control records, and takes host messages back into those records. The continuous controls
 * scale a reading into the record's A to B range, then send it only if it differs from the current
 * value, which is updated on the way. A result of 0 means there is nothing to send. Encoders also
 * keep, in the caller's *puLast, the position up to which movement has been used. Records are
 * changed in place with no locking, so mapping and feedback on one record must not overlap.
 */
#include "midi_embedded/midi_embedded_mappers.h"

#include "system/byte_order.h"

#define MIDI_DATA_MAX 0x7Fu
#define MIDI_14BIT_MAX 16383
#define MIDI_TYPE_FIRST_WITH_CHANNEL MIDI_TYPE_NOTE_ON
#define MIDI_TYPE_LAST_WITH_CHANNEL MIDI_TYPE_PITCH_BEND
#define MIDI_LED_MODE_FOLLOWS_VALUE 3u
#define MIDI_LED_MODE_LATCH 4u

/* Absolute encoders with a range of 1 or 2 move one step a third of a turn. */
#define MIDI_ERP_HALF_TURN 500
#define MIDI_ERP_THIRD_TURN 333
#define MIDI_ERP_SMALL_RANGE 2
/* Relative encoders: counts a step, and the largest step counts. */
#define MIDI_ERP_COUNTS_PER_STEP 8u
#define MIDI_ERP_RELATIVE_CC_MAX 15u
#define MIDI_ERP_RELATIVE_MAX 63u
#define MIDI_ERP_RELATIVE_CENTRE 64u
#define MIDI_ERP_PITCH_BEND_STEP 8

#define MIDI_TOUCH_LOW_EDGE 32u
#define MIDI_TOUCH_HIGH_EDGE 992u
#define MIDI_TOUCH_MAX 1023u

/* Indexed by type number, so the order must follow the MIDI_TYPE constants. The first entry
   belongs to the unassigned type and is never sent. */
static const uint8_t arrMIDITypeToMsg[MIDI_TYPES] = {0,    0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0,
                                                     0xF2, 0xFA, 0xFB, 0xFC, 0x90, 0xB0, 0xE0};

/* Reads 12 bytes: four single ones, then four 16-bit values. The current value is overwritten too,
   so a control continues from the value in the bytes. */
void MIDI_Record_vFromBytes(MidiControlRecord *psRecord, const uint8_t *puBytes) {
  psRecord->uType = puBytes[0];
  psRecord->uNumber = puBytes[1];
  psRecord->uChannel = puBytes[2];
  psRecord->uMode = puBytes[3];
  psRecord->uValueA = ByteOrder_uGetU16(&puBytes[4]);
  psRecord->uValueB = ByteOrder_uGetU16(&puBytes[6]);
  psRecord->uValueCurrent = ByteOrder_uGetU16(&puBytes[8]);
  psRecord->uStep = ByteOrder_uGetU16(&puBytes[10]);
}

/* The type is a raw byte from a report and can hold any value; the upper bound also protects the
   lookup in arrMIDITypeToMsg. */
static bool bAssigned(const MidiControlRecord *psRecord) {
  return psRecord->uType != MIDI_TYPE_NONE && psRecord->uType < MIDI_TYPES;
}

static MidiMessage uMessage(uint32_t uStatus, uint32_t uData1, uint32_t uData2) {
  /* Data bytes are cut to 7 bits, which lets 14-bit callers pass the whole value as data 1 and the
     value shifted by 7 as data 2. */
  return (uStatus << 16) | ((uData1 & MIDI_DATA_MAX) << 8) | (uData2 & MIDI_DATA_MAX);
}

MidiMessage MIDI_Mapper_uAssemble(uint32_t uType, uint32_t uNumber, uint32_t uChannel, uint32_t uValue) {
  if (uType == MIDI_TYPE_NONE || uType >= MIDI_TYPES) {
    return 0;
  }
  uint32_t uStatus = arrMIDITypeToMsg[uType];
  if (uType >= MIDI_TYPE_FIRST_WITH_CHANNEL && uType <= MIDI_TYPE_LAST_WITH_CHANNEL) {
    uStatus += uChannel & 0x0Fu;
  } else if (uType == MIDI_TYPE_PITCH_BEND_NUMBER) {
    uStatus += uNumber & 0x0Fu;
  }
  switch (uType) {
    case MIDI_TYPE_PROGRAM_CHANGE:
    case MIDI_TYPE_CHANNEL_PRESSURE:
      /* These messages have a single data byte, which carries the value; the record's number is
         not used. */
      return uMessage(uStatus, uValue, 0);
    case MIDI_TYPE_PITCH_BEND:
    case MIDI_TYPE_SONG_POSITION:
    case MIDI_TYPE_PITCH_BEND_NUMBER:
      /* Low 7 bits first: 10000 goes out as 16 and 78. */
      return uMessage(uStatus, uValue, uValue >> 7);
    case MIDI_TYPE_START:
    case MIDI_TYPE_CONTINUE:
    case MIDI_TYPE_STOP:
      return uMessage(uStatus, 0, 0);
    default:
      return uMessage(uStatus, uNumber, uValue);
  }
}

static MidiMessage uSend(const MidiControlRecord *psRecord, uint32_t uValue) {
  return MIDI_Mapper_uAssemble(psRecord->uType, psRecord->uNumber, psRecord->uChannel, uValue);
}

/* The value of an increment button: current + step within A..B, wrapping
 * to the other end when the wrap bit is set; the step may be negative. */
static uint32_t uIncrement(const MidiControlRecord *psRecord) {
  /* A may be larger than B, so the ends are sorted before the range check. */
  int32_t iLow = psRecord->uValueA < psRecord->uValueB ? psRecord->uValueA : psRecord->uValueB;
  int32_t iHigh = psRecord->uValueA < psRecord->uValueB ? psRecord->uValueB : psRecord->uValueA;
  /* The step is stored unsigned but read as signed, so 0xFFFF counts down by one. With range 0 to
     10, current 9 and step 3 the sum is 12: wrapping gives 0, the other end and not the remainder,
     and without wrapping it stays at 10. */
  int32_t iSum = (int32_t)psRecord->uValueCurrent + (int16_t)psRecord->uStep;
  bool bWrap = (psRecord->uMode & MIDI_MODE_WRAP) != 0u;
  if (iSum < iLow) {
    return (uint32_t)(bWrap ? iHigh : iLow);
  }
  if (iSum > iHigh) {
    return (uint32_t)(bWrap ? iLow : iHigh);
  }
  return (uint32_t)iSum;
}

MidiMessage MIDI_Mapper_uButton(MidiControlRecord *psRecord, bool bPressed) {
  if (psRecord->uType == MIDI_TYPE_NOTE_BUTTON) {
    /* Ignores the behaviour bits and A and B. The release is a note on with velocity 0, which
       receivers take as note off. */
    return uSend(psRecord, bPressed ? MIDI_DATA_MAX : 0u);
  }
  if (psRecord->uType == MIDI_TYPE_NONE || psRecord->uType > MIDI_TYPE_STOP) {
    return 0;
  }
  uint32_t uBehaviour = MIDI_MODE_BEHAVIOUR(psRecord->uMode);
  uint32_t uValue;
  if (uBehaviour == MIDI_BEHAVIOUR_MOMENTARY) {
    uValue = bPressed ? psRecord->uValueB : psRecord->uValueA;
  } else {
    /* Every behaviour but momentary acts on one edge only: the press if the on-press bit is set,
       otherwise the release. */
    if (bPressed != ((psRecord->uMode & MIDI_MODE_ON_PRESS) != 0u)) {
      return 0;
    }
    if (uBehaviour == MIDI_BEHAVIOUR_TOGGLE) {
      /* Any value other than B goes to B, so a toggle that feedback has left in between first
         moves to B. */
      uValue = psRecord->uValueCurrent == psRecord->uValueB ? psRecord->uValueA : psRecord->uValueB;
    } else if (uBehaviour == MIDI_BEHAVIOUR_TRIGGER) {
      uValue = psRecord->uValueB;
    } else {
      uValue = uIncrement(psRecord);
      /* Already at the end of the range without wrapping, or the step is 0: nothing is sent. */
      if (uValue == psRecord->uValueCurrent) {
        return 0;
      }
    }
  }
  /* Stored only where it is needed later: toggle and increment compute the next value from it, and
     the follows-value LED shows it. Other buttons leave the current value untouched. */
  if (uBehaviour == MIDI_BEHAVIOUR_TOGGLE || uBehaviour == MIDI_BEHAVIOUR_INCREMENT ||
      MIDI_MODE_LED(psRecord->uMode) == MIDI_LED_MODE_FOLLOWS_VALUE) {
    psRecord->uValueCurrent = (uint16_t)uValue;
  }
  return uSend(psRecord, uValue);
}

/* Sends v when it differs from the current value, and keeps it. */
static MidiMessage uSendChanged(MidiControlRecord *psRecord, uint32_t uValue) {
  if (uValue == psRecord->uValueCurrent) {
    return 0;
  }
  psRecord->uValueCurrent = (uint16_t)uValue;
  return uSend(psRecord, uValue);
}

static MidiMessage uERPRelative(MidiControlRecord *psRecord, uint16_t *puLast, int32_t iDelta) {
  bool bClockwise = iDelta > 0;
  /* Only whole steps are used up. A move of 19 counts gives 2 steps and advances *puLast by 16;
     the other 3 counts remain in the distance to the next position, so slow turning is not lost. */
  uint32_t uSteps = (uint32_t)(bClockwise ? iDelta : -iDelta) / MIDI_ERP_COUNTS_PER_STEP;
  if (uSteps == 0u) {
    return 0;
  }
  /* Turning back is done by adding the rest of a full turn before the modulo, which keeps the
     unsigned sum from going below 0. */
  uint32_t uUsed = uSteps * MIDI_ERP_COUNTS_PER_STEP;
  *puLast = (uint16_t)((*puLast + (bClockwise ? uUsed : MIDI_ERP_COUNTS - uUsed)) % MIDI_ERP_COUNTS);
  uint32_t uValue;
  if (psRecord->uType == MIDI_TYPE_RELATIVE_CC) {
    uint32_t uMagnitude = uSteps < MIDI_ERP_RELATIVE_CC_MAX ? uSteps : MIDI_ERP_RELATIVE_CC_MAX;
    /* Clockwise sends 1 to 15 and the other way 65 to 79, so three steps back are 67. */
    uValue = bClockwise ? uMagnitude : MIDI_ERP_RELATIVE_CENTRE + uMagnitude;
  } else {
    /* A step of 0 acts as a factor of 1. The cap at 63 keeps the encodings below within 7 bits. */
    uint32_t uMagnitude = psRecord->uStep != 0u ? uSteps * psRecord->uStep : uSteps;
    uMagnitude = uMagnitude < MIDI_ERP_RELATIVE_MAX ? uMagnitude : MIDI_ERP_RELATIVE_MAX;
    switch (MIDI_MODE_BEHAVIOUR(psRecord->uMode)) {
      case 1u: /* two's complement */
        /* Three steps back are sent as 125. */
        uValue = bClockwise ? uMagnitude : 2u * MIDI_ERP_RELATIVE_CENTRE - uMagnitude;
        break;
      case 2u: /* offset 64 */
        /* Three steps back are sent as 61, three forward as 67. */
        uValue = bClockwise ? MIDI_ERP_RELATIVE_CENTRE + uMagnitude : MIDI_ERP_RELATIVE_CENTRE - uMagnitude;
        break;
      default: /* both bits */
        uValue = bClockwise ? uMagnitude : MIDI_ERP_RELATIVE_CENTRE - uMagnitude;
        break;
    }
  }
  return uSend(psRecord, uValue);
}

/* The step of an absolute encoder moved by d counts over range r. */
static int32_t iERPStep(int32_t iDelta, int32_t iRange) {
  if (iRange <= MIDI_ERP_SMALL_RANGE) {
    /* The move must exceed 333 counts; exactly 333 gives no step yet. */
    return iDelta > MIDI_ERP_THIRD_TURN ? 1 : (iDelta < -MIDI_ERP_THIRD_TURN ? -1 : 0);
  }
  int32_t iScaled = iDelta * iRange;
  /* Rounds to the nearest step. Half is added with the sign of the move because C division cuts
     toward zero, which makes both directions alike. At 1000 counts a turn and range 127, 3 counts
     give 881 / 1000 = 0 and 4 counts give 1008 / 1000 = 1. */
  return (iDelta > 0 ? iScaled + MIDI_ERP_HALF_TURN : iScaled - MIDI_ERP_HALF_TURN) / (int32_t)MIDI_ERP_COUNTS;
}

MidiMessage MIDI_Mapper_uERP(MidiControlRecord *psRecord, uint16_t *puLast, uint32_t uPosition) {
  if (!bAssigned(psRecord)) {
    return 0;
  }
  int32_t iDelta = (int32_t)uPosition - (int32_t)*puLast;
  /* Takes the shorter way round past the zero point: with 1000 counts a turn, going from 990 to 10
     is -980 and becomes +20. */
  if (iDelta > MIDI_ERP_HALF_TURN) {
    iDelta -= (int32_t)MIDI_ERP_COUNTS;
  } else if (iDelta < -MIDI_ERP_HALF_TURN) {
    iDelta += (int32_t)MIDI_ERP_COUNTS;
  }
  /* Relative modes send movement and not a value, so they branch off before A and B are looked at. */
  if (psRecord->uType == MIDI_TYPE_RELATIVE_CC || MIDI_MODE_BEHAVIOUR(psRecord->uMode) != 0u) {
    return uERPRelative(psRecord, puLast, iDelta);
  }
  if (psRecord->uType == MIDI_TYPE_PITCH_BEND_NUMBER) {
    /* Each count moves the bend by 8 within 0 to 16383, whatever A and B are. The position is
       taken over even when the value is clamped, so turning back from an end acts at once. */
    int32_t iValue = (int32_t)psRecord->uValueCurrent + MIDI_ERP_PITCH_BEND_STEP * iDelta;
    iValue = iValue < 0 ? 0 : (iValue > MIDI_14BIT_MAX ? MIDI_14BIT_MAX : iValue);
    *puLast = (uint16_t)uPosition;
    return uSendChanged(psRecord, (uint32_t)iValue);
  }
  int32_t iRange = (int32_t)psRecord->uValueB - (int32_t)psRecord->uValueA;
  if (iRange <= 0) {
    return 0;
  }
  int32_t iStep = iERPStep(iDelta, iRange);
  if (iStep == 0) {
    return 0; /* too small a move: kept until it adds up to a step */
  }
  int32_t iValue = (int32_t)psRecord->uValueCurrent + iStep;
  /* Past an end the position is taken over here, because uSendChanged returns 0 when the value
     already sits at that end. Otherwise the extra turning would pile up and have to be undone
     before the encoder responds the other way. */
  if (iValue < (int32_t)psRecord->uValueA || iValue > (int32_t)psRecord->uValueB) {
    iValue = iValue < (int32_t)psRecord->uValueA ? psRecord->uValueA : psRecord->uValueB;
    *puLast = (uint16_t)uPosition;
  }
  MidiMessage uSent = uSendChanged(psRecord, (uint32_t)iValue);
  if (uSent != 0u) {
    *puLast = (uint16_t)uPosition;
  }
  return uSent;
}

MidiMessage MIDI_Mapper_uPedal(MidiControlRecord *psRecord, uint32_t uLow, uint32_t uHigh, uint32_t uRaw) {
  uint32_t uA = psRecord->uValueA;
  uint32_t uB = psRecord->uValueB;
  /* Equal or reversed limits, such as the all-zero ones after a reset, send nothing; this also
     keeps the divisor below above 0. */
  if (!bAssigned(psRecord) || uHigh <= uLow || uB <= uA) {
    return 0;
  }
  uint32_t uValue;
  if (uRaw > uHigh) {
    uValue = uB;
  } else if (uRaw < uLow) {
    uValue = uA;
  } else {
    /* Rounds down: A 0, B 127, limits 100 to 1100 and a reading of 600 give 63. With 16-bit limits
       both factors are at most 65535, so the product fits in 32 bits. */
    uValue = uA + (uB - uA) * (uRaw - uLow) / (uHigh - uLow);
  }
  return uSendChanged(psRecord, uValue);
}

/* A wheel's value inside its calibration: with a dead zone around the
 * centre, the halves below and above it scale separately. */
static int64_t iWheelValue(const MidiControlRecord *psRecord, int64_t iLow, int64_t iCentre, int64_t iHigh,
                           int64_t iDeadZone, int64_t iRaw) {
  int64_t iA = psRecord->uValueA;
  int64_t iRange = (int64_t)psRecord->uValueB - iA;
  /* Without a dead zone or a centre the whole travel is one straight scale. The caller has made
     sure that iHigh is above iLow. */
  if (iDeadZone <= 0 || iCentre == 0) {
    return iA + iRange * (iRaw - iLow) / (iHigh - iLow);
  }
  /* Rounded up, so that a range of 16383 rests at 8192, the MIDI pitch bend centre. */
  int64_t iHalf = (iRange + 1) / 2;
  /* An odd dead zone gets its extra count above the centre: 5 around 1000 covers 998 up to, but
     not including, 1003. */
  int64_t iZoneLow = iCentre - iDeadZone / 2;
  int64_t iZoneHigh = iCentre + iDeadZone - iDeadZone / 2;
  if (iRaw >= iZoneHigh) {
    /* The test avoids dividing by 0 when the dead zone ends exactly at the high limit. */
    int64_t iAbove = iHigh == iZoneHigh ? 0 : (iRaw - iZoneHigh) * (iRange / 2) / (iHigh - iZoneHigh);
    return iA + iHalf + iAbove + 1;
  }
  if (iRaw >= iZoneLow) {
    return iA + iHalf;
  }
  /* Scales from A up to just under the middle value as the reading nears the dead zone. */
  return iA + (iZoneLow == iLow ? 0 : iHalf * (iRaw - iLow) / (iZoneLow - iLow));
}

MidiMessage MIDI_Mapper_uWheel(MidiControlRecord *psRecord, uint32_t uLow, uint32_t uCentre, uint32_t uHigh,
                               uint32_t uDeadZone, uint32_t uRaw) {
  if (!bAssigned(psRecord) || uHigh <= uLow || psRecord->uValueB <= psRecord->uValueA) {
    return 0;
  }
  int64_t iValue;
  if (uRaw > uHigh) {
    iValue = psRecord->uValueB;
  } else if (uRaw < uLow) {
    iValue = psRecord->uValueA;
  } else {
    iValue = iWheelValue(psRecord, uLow, uCentre, uHigh, uDeadZone, uRaw);
  }
  /* Needed because the upper half starts one above the middle: with A 0 and B 127 a reading at the
     high limit gives 64 + 63 + 1 = 128, cut here to 127. */
  if (iValue > psRecord->uValueB) {
    iValue = psRecord->uValueB;
  }
  return uSendChanged(psRecord, (uint32_t)iValue);
}

uint32_t MIDI_Mapper_uScaleTouchPosition(uint32_t uPosition) {
  if (uPosition <= MIDI_TOUCH_LOW_EDGE) {
    return 0;
  }
  if (uPosition >= MIDI_TOUCH_HIGH_EDGE) {
    return MIDI_TOUCH_MAX;
  }
  /* Stretches the 960 positions between the edges to the full scale: 512 gives 480 * 1024 / 960 =
     512, and 991 gives 1022. The edges are pinned so that a finger near either end reaches the
     extreme value. */
  return (uPosition - MIDI_TOUCH_LOW_EDGE) * 1024u / (MIDI_TOUCH_HIGH_EDGE - MIDI_TOUCH_LOW_EDGE);
}

MidiMessage MIDI_Mapper_uTouchstrip(MidiControlRecord *psRecord, uint32_t uPosition) {
  return MIDI_Mapper_uTouchstripScaled(psRecord, MIDI_Mapper_uScaleTouchPosition(uPosition));
}

MidiMessage MIDI_Mapper_uTouchstripScaled(MidiControlRecord *psRecord, uint32_t uScaled) {
  if (!bAssigned(psRecord) || psRecord->uValueB <= psRecord->uValueA) {
    return 0;
  }
  uint32_t uRange = (uint32_t)psRecord->uValueB - psRecord->uValueA;
  uint32_t uValue;
  /* The halves scale separately so that both the middle and the top are exact. With A 0 and B
     16383, 512 gives 8192 by the lower formula and 1023 gives 8192 + 8191 = 16383 here; the lower
     formula alone would stop at 16368. */
  if (uScaled >= 513u) {
    uValue = psRecord->uValueA + (uRange + 1u) / 2u + (uScaled - 512u) * (uRange / 2u) / 511u;
  } else {
    uValue = psRecord->uValueA + uScaled * (uRange + 1u) / 1024u;
  }
  return uSendChanged(psRecord, uValue);
}

/* Decides whether a host message belongs to this record. The number is compared only for types
   whose first data byte is a number; in the others that byte carries value. A relative control
   change with number 10 listens on 26 and 42, not on 10. */
static bool bMatches(const MidiControlRecord *psRecord, bool bButton, MidiMessage uMessage) {
  uint32_t uType = psRecord->uType;
  uint32_t uStatus = MIDI_uStatus(uMessage);
  uint32_t uData1 = MIDI_uData1(uMessage);
  /* Start, continue and stop carry no value that could be taken back. */
  if (!bAssigned(psRecord) || uType == MIDI_TYPE_START || uType == MIDI_TYPE_CONTINUE || uType == MIDI_TYPE_STOP) {
    return false;
  }
  if (uType <= MIDI_TYPE_LAST_WITH_CHANNEL) {
    if (uStatus != arrMIDITypeToMsg[uType] + (psRecord->uChannel & 0x0Fu) ||
        (uType <= MIDI_TYPE_CONTROL_CHANGE && uData1 != psRecord->uNumber)) {
      return false;
    }
  } else if (uType == MIDI_TYPE_PITCH_BEND_NUMBER) {
    if (uStatus != arrMIDITypeToMsg[uType] + (psRecord->uChannel & 0x0Fu)) {
      return false;
    }
  } else if (uStatus != arrMIDITypeToMsg[uType] ||
             (uType == MIDI_TYPE_NOTE_BUTTON && uData1 != psRecord->uNumber) ||
             (uType == MIDI_TYPE_RELATIVE_CC && uData1 != psRecord->uNumber + 16u &&
              uData1 != psRecord->uNumber + 32u)) {
    return false;
  }
  if (bButton && uType <= MIDI_TYPE_SONG_POSITION) {
    /* A button takes feedback only if it toggles, increments or has the latch LED mode; the others
       keep their current value. */
    uint32_t uBehaviour = MIDI_MODE_BEHAVIOUR(psRecord->uMode);
    return uBehaviour == MIDI_BEHAVIOUR_TOGGLE || uBehaviour == MIDI_BEHAVIOUR_INCREMENT ||
           MIDI_MODE_LED(psRecord->uMode) == MIDI_LED_MODE_LATCH;
  }
  return true;
}

static uint32_t uMessageValue(MidiMessage uMessage) {
  uint32_t uStatus = MIDI_uStatus(uMessage);
  if (uStatus >= 0x80u && uStatus <= 0xBFu) {
    return MIDI_uData2(uMessage);
  }
  if ((uStatus >= 0xC0u && uStatus <= 0xDFu) || uStatus == 0xF1u || uStatus == 0xF3u) {
    return MIDI_uData1(uMessage);
  }
  if ((uStatus >= 0xE0u && uStatus <= 0xEFu) || uStatus == 0xF2u) {
    /* The reverse of the 14-bit split in MIDI_Mapper_uAssemble: 16 and 78 give 10000 again. */
    return MIDI_uData1(uMessage) | ((uint32_t)MIDI_uData2(uMessage) << 7);
  }
  return 0;
}

bool MIDI_Mapper_bFeedback(MidiControlRecord *psRecord, bool bButton, MidiMessage uMessage) {
  if (!bMatches(psRecord, bButton, uMessage)) {
    return false;
  }
  uint32_t uLow = psRecord->uValueA < psRecord->uValueB ? psRecord->uValueA : psRecord->uValueB;
  uint32_t uHigh = psRecord->uValueA < psRecord->uValueB ? psRecord->uValueB : psRecord->uValueA;
  uint32_t uValue = uMessageValue(uMessage);
  /* Held between A and B in either order: with A 10 and B 20, a value of 127 is stored as 20. */
  uValue = uValue < uLow ? uLow : (uValue > uHigh ? uHigh : uValue);
  if (uValue == psRecord->uValueCurrent) {
    return false;
  }
  /* Stored without sending, so feedback is not echoed to the host, and an absolute encoder
     continues from the host's value. True tells the caller that the value really changed. */
  psRecord->uValueCurrent = (uint16_t)uValue;
  return true;
}
