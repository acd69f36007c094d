#include "system/trace_log.h"

#include <stdarg.h>

#include "port/port.h"
#include "system/trace_format.h"

/* The longest line of the firmware is well below this. */
#define TRACE_LOG_LINE_MAX 192u
/* The last character goes to 2046, so the zero after it stays inside. */
#define TRACE_LOG_LAST_POSITION (TRACE_LOG_SIZE - 2u)

/* The resource table points Linux at this buffer. */
char acTraceLogBuffer[TRACE_LOG_SIZE];
static uint32_t uTraceLogPosition;

void TraceLog_vInit(void) {
  for (uint32_t i = 0; i < TRACE_LOG_SIZE; i++) {
    acTraceLogBuffer[i] = '\0';
  }
  uTraceLogPosition = 0;
}

void TraceLog_vAppend(const char *pcText, uint32_t uLength) {
  uint32_t uMask = Port_uIrqSaveDisable();
  for (uint32_t i = 0; i < uLength; i++) {
    acTraceLogBuffer[uTraceLogPosition] = pcText[i];
    acTraceLogBuffer[uTraceLogPosition + 1u] = '\0';
    uTraceLogPosition = uTraceLogPosition == TRACE_LOG_LAST_POSITION ? 0u : uTraceLogPosition + 1u;
  }
  Port_vIrqRestore(uMask);
}

/* One line at a time, formatted with interrupts off into this one buffer: no
 * interrupt can nest on a line being written, so the formatting's frames
 * count once on the stack, not once for each interrupt level. */
static char acLine[TRACE_LOG_LINE_MAX];

static void vWriteLine(const char *pcLevel, const char *pcFormat, va_list args) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uTick = Port_uGetTickMs();
  uint32_t uLength = TraceFormat_uPrint(acLine, sizeof acLine, "[%05lu.%03lu][%s]", (unsigned long)(uTick / 1000u),
                                   (unsigned long)(uTick % 1000u), pcLevel);
  uLength += TraceFormat_uFormat(acLine + uLength, (uint32_t)sizeof acLine - uLength, pcFormat, args);
  TraceLog_vAppend(acLine, uLength);
  Port_vTraceWrite(acLine, uLength);
  Port_vIrqRestore(uMask);
}

void TraceLog_vError(const char *pcFormat, ...) {
  va_list args;
  va_start(args, pcFormat);
  vWriteLine("ERR  ", pcFormat, args);
  va_end(args);
}

void TraceLog_vWarn(const char *pcFormat, ...) {
  va_list args;
  va_start(args, pcFormat);
  vWriteLine("WARN ", pcFormat, args);
  va_end(args);
}

const char *TraceLog_pcGetBuffer(void) { return acTraceLogBuffer; }

uint32_t TraceLog_uGetWritePosition(void) { return uTraceLogPosition; }
