/* What the control channel does with the frames Linux sends, by command. */
#ifndef INTERCORE_CONTROL_COMMANDS_IN_H
#define INTERCORE_CONTROL_COMMANDS_IN_H

#include <stdint.h>

typedef enum {
  INTERCORE_CONTROL_IN_PERSISTENT_DATA = 0,
  INTERCORE_CONTROL_IN_SELF_TEST = 1,
  INTERCORE_CONTROL_IN_PEDAL_CALIBRATION = 2,
  INTERCORE_CONTROL_IN_IGNORED = 3,
  INTERCORE_CONTROL_IN_USB_VERSION = 4,
  INTERCORE_CONTROL_IN_INPUT_REPORTS = 5,
  INTERCORE_CONTROL_IN_ENABLE_MIDI2 = 6,
  INTERCORE_CONTROL_IN_COUNT = 7
} IntercoreControlCommandInId;

/* The start handler runs at the command word; the partial handler gets
 * every piece of a payload that spans messages but its last; the complete
 * handler the last piece (the whole payload when it lies in one message). */
typedef void (*IntercoreControlStart)(uint32_t uCommand);
typedef void (*IntercoreControlPiece)(uint32_t uCommand, const uint8_t *puData, uint32_t uLength);

typedef struct {
  IntercoreControlStart pfStart;
  IntercoreControlPiece pfPartial;
  IntercoreControlPiece pfComplete;
} IntercoreControlCommandIn;

/* The handlers of a command; NULL for commands above 6 (payload skipped). */
const IntercoreControlCommandIn *Intercore_Control_psGetCommandIn(uint32_t uCommand);

#endif
