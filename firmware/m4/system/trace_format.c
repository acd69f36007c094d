/*
 * Formats text into a buffer of fixed size without allocating. TraceFormat_uFormat walks the
 * format string and sends literal characters, numbers and strings through vPut, the one place that
 * checks the room left. Output that does not fit is dropped silently, and the result counts only
 * what was stored, so a caller can append at that offset.
 */
#include "system/trace_format.h"

#include <stdbool.h>

/* While uSize is above 0, uUsed stays below it, so pcOut[uUsed] is free for the terminating zero. */
typedef struct {
  char *pcOut;
  uint32_t uSize;
  uint32_t uUsed;
} Output;

static void vPut(Output *psOut, char c) {
  /* Adding 1 on the left, rather than subtracting from uSize, keeps a size of 0 from wrapping
     around: nothing is then written. */
  if (psOut->uUsed + 1u < psOut->uSize) {
    psOut->pcOut[psOut->uUsed++] = c;
  }
}

static void vPutPadded(Output *psOut, const char *pcText, uint32_t uLength, uint32_t uWidth, char cPad,
                       bool bNegative) {
  uint32_t uShown = uLength + (bNegative ? 1u : 0u);
  /* The sign goes before zeros but after spaces: -42 in width 5 gives "-0042" or "  -42". It
     counts towards the width in both cases. */
  if (bNegative && cPad == '0') {
    vPut(psOut, '-');
  }
  for (; uShown < uWidth; uShown++) {
    vPut(psOut, cPad);
  }
  if (bNegative && cPad != '0') {
    vPut(psOut, '-');
  }
  for (uint32_t i = 0; i < uLength; i++) {
    vPut(psOut, pcText[i]);
  }
}

static void vPutNumber(Output *psOut, unsigned long uValue, unsigned uBase, bool bUpper, bool bNegative,
                       uint32_t uWidth, char cPad) {
  const char *pcDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  /* Filled from the end, so the digits come out in their order. */
  char acText[24];
  uint32_t uStart = sizeof acText;
  /* The test comes after the first digit, so the value 0 still prints "0". */
  do {
    acText[--uStart] = pcDigits[uValue % uBase];
    uValue /= uBase;
  } while (uValue != 0u);
  vPutPadded(psOut, &acText[uStart], (uint32_t)sizeof acText - uStart, uWidth, cPad, bNegative);
}

uint32_t TraceFormat_uFormat(char *pcOut, uint32_t uSize, const char *pcFormat, va_list args) {
  Output sOut = {pcOut, uSize, 0};
  for (const char *pc = pcFormat; *pc != '\0'; pc++) {
    if (*pc != '%') {
      vPut(&sOut, *pc);
      continue;
    }
    pc++;
    char cPad = ' ';
    if (*pc == '0') {
      cPad = '0';
      pc++;
    }
    uint32_t uWidth = 0;
    while (*pc >= '0' && *pc <= '9') {
      uWidth = uWidth * 10u + (uint32_t)(*pc - '0');
      pc++;
    }
    bool bLong = false;
    if (*pc == 'l') {
      bLong = true;
      pc++;
    }
    switch (*pc) {
      case 'd': {
        long iValue = bLong ? va_arg(args, long) : va_arg(args, int);
        /* Negating as unsigned also works for the most negative long, whose magnitude does not fit
           a long. */
        unsigned long uMagnitude = iValue < 0 ? 0ul - (unsigned long)iValue : (unsigned long)iValue;
        vPutNumber(&sOut, uMagnitude, 10u, false, iValue < 0, uWidth, cPad);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        /* The type read must match the one passed: with 64-bit longs, mixing them up would give
           wrong values for this and later arguments. */
        unsigned long uValue = bLong ? va_arg(args, unsigned long) : va_arg(args, unsigned);
        vPutNumber(&sOut, uValue, *pc == 'u' ? 10u : 16u, *pc == 'X', false, uWidth, cPad);
        break;
      }
      case 's': {
        const char *pcText = va_arg(args, const char *);
        if (pcText == 0) {
          pcText = "(null)";
        }
        uint32_t uLength = 0;
        while (pcText[uLength] != '\0') {
          uLength++;
        }
        /* Strings are padded with spaces even when the flag 0 was given. */
        vPutPadded(&sOut, pcText, uLength, uWidth, ' ', false);
        break;
      }
      case 'c':
        vPut(&sOut, (char)va_arg(args, int));
        break;
      case '%':
        vPut(&sOut, '%');
        break;
      case '\0':
        /* Stepping back lets the loop's own increment land on the terminator again; otherwise the
           loop would read past the end of the format. */
        pc--; /* a lone '%' at the end */
        break;
      default:
        vPut(&sOut, '%');
        vPut(&sOut, *pc);
        break;
    }
  }
  if (uSize > 0u) {
    pcOut[sOut.uUsed] = '\0';
  }
  return sOut.uUsed;
}

uint32_t TraceFormat_uPrint(char *pcOut, uint32_t uSize, const char *pcFormat, ...) {
  va_list args;
  va_start(args, pcFormat);
  uint32_t uLength = TraceFormat_uFormat(pcOut, uSize, pcFormat, args);
  va_end(args);
  return uLength;
}
