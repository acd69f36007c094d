#include "board/sanity_checkers.h"

#include "board/board_registers.h"
#include "config/m4_model.h"
#include "port/port.h"
#include "system/trace_log.h"

typedef struct {
  uint32_t uAddress;
  uint32_t uExpected;
  uint32_t uMask; /* passes when (register & mask) == expected */
} SanityCheck;

/* The K32 build checks only the first two. */
static const SanityCheck casSanityChecksApplication[12] = {
    {0x500008E0u, 0x0u, 0x7u},               /* kernel clock of SPI4/5: APB2 */
    {0x500008ECu, 0x0u, 0x7u},               /* kernel clock of UART3/5: APB1 */
    {0x50002008u, 0x0u, 0x00C000C0u},        /* GPIOA speed of PA3, PA11 */
    {0x50003008u, 0x0u, 0x00030000u},        /* GPIOB speed of PB8 */
    {0x50004008u, 0x0u, 0x00000003u},        /* GPIOC speed of PC0 */
    {0x50005008u, 0x0u, 0x003F0000u},        /* GPIOD speed of PD8..PD10 */
    {0x50006008u, 0x0u, 0xF0003000u},        /* GPIOE speed of PE6, PE14, PE15 */
    {0x50007008u, 0x0u, 0x00300000u},        /* GPIOF speed of PF10 */
    {0x50008008u, 0x4000u, 0x0330C000u},     /* GPIOG speed of PG7 (1), PG10, PG12 */
    {0x50009008u, 0x0u, 0xFF0F00F0u},        /* GPIOH speed of PH2, PH3, PH8, PH9, PH12..PH15 */
    {0x5000A008u, 0x0u, 0x003C033Fu},        /* GPIOI speed of PI0..PI2, PI4, PI9, PI10 */
    {0x50006024u, 0x0D000000u, 0x0F000000u}, /* GPIOE alternate function of PE14: 13 */
};
_Static_assert(M4_SANITY_CHECKS_APPLICATION <= 12u, "the model checks a prefix of the table");

/* The USB PHY tuning that the attached stage writes itself. */
static const SanityCheck casSanityChecksDFU[1] = {
    {BOARD_USBPHYC_TUNE2, BOARD_USBPHYC_TUNE2_WORD, 0xFFFFFFFFu},
};

static SanityCheckStatus eStatusApplication;
static SanityCheckStatus eStatusDFU;

void Sanity_Checker_vResetState(void) {
  eStatusApplication = SANITY_CHECK_PASSED;
  eStatusDFU = SANITY_CHECK_PASSED;
}

static SanityCheckStatus eVerify(const SanityCheck *pasChecks, uint32_t uCount) {
  SanityCheckStatus eStatus = SANITY_CHECK_PASSED;
  for (uint32_t i = 0; i < uCount; i++) {
    uint32_t uObserved = Port_uReadReg32(pasChecks[i].uAddress) & pasChecks[i].uMask;
    if (uObserved != pasChecks[i].uExpected) {
      TraceLog_vError("Sanity check failed. Register 0x%08lx: Expected: 0x%08lx, Observed: 0x%08lx\n",
                      (unsigned long)pasChecks[i].uAddress, (unsigned long)pasChecks[i].uExpected,
                      (unsigned long)uObserved);
      eStatus = SANITY_CHECK_FAILED;
    }
  }
  return eStatus;
}

SanityCheckStatus Sanity_Checker_eVerifyRegistersApplication(void) {
  eStatusApplication = eVerify(casSanityChecksApplication, M4_SANITY_CHECKS_APPLICATION);
  return eStatusApplication;
}

SanityCheckStatus Sanity_Checker_eVerifyRegistersDFU(void) {
  eStatusDFU = eVerify(casSanityChecksDFU, 1u);
  return eStatusDFU;
}

SanityCheckStatus Sanity_Checker_eGetStatusApplication(void) { return eStatusApplication; }
