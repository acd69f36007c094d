/*
 * printf-style formatting without the C library's heap: %d %ld %u %lu %x %lx
 * %X %lX %s %c %%, with the flag 0 and a field width.
 */
#ifndef TRACE_FORMAT_H
#define TRACE_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

/* Writes at most uSize - 1 characters and a terminating zero (uSize > 0);
 * returns the number of characters written. */
uint32_t TraceFormat_uFormat(char *pcOut, uint32_t uSize, const char *pcFormat, va_list args);
/* The same with the arguments in line. */
uint32_t TraceFormat_uPrint(char *pcOut, uint32_t uSize, const char *pcFormat, ...)
    __attribute__((format(printf, 3, 4)));

#endif
