/*
 * Derives the seed afresh on each call; the size is checked before any write, so a refused call
 * leaves puOut untouched.
 */
#include "system/serial_number.h"

#include "port/port.h"
#include "system/byte_order.h"
#include "system/trace_log.h"

int32_t iGetSerialNumber(uint8_t *puOut, uint32_t uSize) {
  if (uSize != 4u) {
    TraceLog_vError("Serial number calculation failed.\n");
    return -1;
  }
  ByteOrder_vPutU32(puOut, Port_uCrcUniqueId());
  return 0;
}
