/*
 * Finds a packet's word count from its message type alone.
 */
#include "midi/ump.h"

static const uint8_t cauWordsByType[16] = {1, 1, 1, 2, 2, 4, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};

uint32_t UMP_uGetWordCount(uint32_t uWord0) { return cauWordsByType[UMP_uGetMessageType(uWord0)]; }
