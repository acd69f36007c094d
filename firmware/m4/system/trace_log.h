/*
 * The firmware log: lines "[sssss.mmm][ERR  ]..." or "[sssss.mmm][WARN ]..."
 * (seconds and milliseconds since boot) in the 2048-byte trace ring "cm4_log"
 * that Linux reads as the remote processor's trace.
 */
#ifndef TRACE_LOG_H
#define TRACE_LOG_H

#include <stdint.h>

#define TRACE_LOG_SIZE 2048u

/* Empties the ring (its state at reset). */
void TraceLog_vInit(void);

/* One line at error or warning level; the format excludes the prefix. */
void TraceLog_vError(const char *pcFormat, ...) __attribute__((format(printf, 1, 2)));
void TraceLog_vWarn(const char *pcFormat, ...) __attribute__((format(printf, 1, 2)));

/* Appends raw characters to the ring. */
void TraceLog_vAppend(const char *pcText, uint32_t uLength);

/* The ring: characters at positions 0..2046, a zero after the latest one. */
const char *TraceLog_pcGetBuffer(void);
/* Where the next character goes. */
uint32_t TraceLog_uGetWritePosition(void);

#endif
