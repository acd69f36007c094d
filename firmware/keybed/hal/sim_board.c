/* Host stand-in: core, GPIO with the key matrix and shorts, scan timer, and
 * the loop-cycle bookkeeping. */
#include <string.h>

#include "sim_internal.h"

#define KEYS 88u
/* Eleven groups of eight sense lines make the 88 keys, so a key number divided by 8 gives its
   group: key 87 is group 10 on PC7. */
#define GROUPS 11u
#define MAX_SHORTS 8u

/* One bit per pin in each mask. A pin set in neither uOutputs nor uAnalog is an input, and
   vConfigure keeps a pin from being in both. */
typedef struct {
    uint16_t uOutputs; /* pins in output mode */
    uint16_t uAnalog;  /* pins in analog mode; the rest are inputs */
    uint16_t uPullUp;
    uint16_t uPullDown;
    uint16_t uLevels; /* output data */
} SimPort;

typedef struct {
    Hal_ePort ePort;
    unsigned uPin;
} SimPin;

typedef struct {
    bool bPlanned;
    uint32_t uFirstClose, uSecondClose, uSecondOpen, uFirstOpen;
} SimTimeline;

/* The board's wiring of the key matrix: per group the drive lines of the
 * first and second contacts; key 8g + b closes onto sense line PCb. */
static const SimPin asFirstLines[GROUPS] = {
    {HAL_PORT_A, 11}, {HAL_PORT_A, 15}, {HAL_PORT_B, 10}, {HAL_PORT_B, 12}, {HAL_PORT_B, 14}, {HAL_PORT_C, 9},
    {HAL_PORT_C, 11}, {HAL_PORT_C, 13}, {HAL_PORT_C, 15}, {HAL_PORT_D, 4},  {HAL_PORT_D, 6},
};
static const SimPin asSecondLines[GROUPS] = {
    {HAL_PORT_F, 0},  {HAL_PORT_A, 12}, {HAL_PORT_B, 9},  {HAL_PORT_B, 11}, {HAL_PORT_B, 13}, {HAL_PORT_C, 8},
    {HAL_PORT_C, 10}, {HAL_PORT_C, 12}, {HAL_PORT_C, 14}, {HAL_PORT_F, 1},  {HAL_PORT_D, 5},
};

/* uClosedCount is the number of true entries in abClosed and has to stay in step with it, because
   Hal_uGpioRead skips the matrix when it is zero. */
static struct {
    SimPort asPorts[HAL_PORT_COUNT];
    bool abClosed[KEYS][2];
    unsigned uClosedCount;
    SimTimeline asTimelines[KEYS];
    SimPin asShorts[MAX_SHORTS][2];
    unsigned uShortCount;
    bool abFailInit[KB_SIM_PERIPHERAL_COUNT];
    bool bHalted;
    bool bIrqEnabled;
    uint32_t uFullTicks;
    uint32_t uCycle;
    bool bTimerRunning;
    uint32_t uTimerCount;
    uint32_t uTimerStep;
} s;

void KbSim_vReset(void)
{
    memset(&s, 0, sizeof s);
    for (unsigned uPort = 0; uPort < HAL_PORT_COUNT; uPort++) {
        /* Pins start in analog mode, so they read 0 until they are configured. */
        s.asPorts[uPort].uAnalog = 0xFFFFu;
    }
    s.bIrqEnabled = true;
    s.uTimerStep = 1;
    KbSim_vResetPeripherals();
}

bool KbSim_bInitFails(KbSim_ePeripheral ePeripheral)
{
    /* The failure is cleared as it is read, so one KbSim_vFailInit makes a single init call fail
       and a retry succeeds. */
    const bool bFails = s.abFailInit[ePeripheral];
    s.abFailInit[ePeripheral] = false;
    return bFails;
}

void KbSim_vFailInit(KbSim_ePeripheral ePeripheral) { s.abFailInit[ePeripheral] = true; }

bool KbSim_bHalted(void) { return s.bHalted; }

bool KbSim_bIrqEnabled(void) { return s.bIrqEnabled; }

uint32_t KbSim_uFullTicksWaited(void) { return s.uFullTicks; }

/* ---- Core ---- */

int Hal_iInitCore(void) { return KbSim_bInitFails(KB_SIM_CORE) ? -1 : 0; }

int Hal_iInitSystemClock(void) { return KbSim_bInitFails(KB_SIM_CLOCK) ? -1 : 0; }

int Hal_iInitDma(void) { return KbSim_bInitFails(KB_SIM_DMA) ? -1 : 0; }

void Hal_vDisableIrq(void) { s.bIrqEnabled = false; }

void Hal_vEnableIrq(void) { s.bIrqEnabled = true; }

void Hal_vWaitFullTick(void) { s.uFullTicks++; }

/* This records the halt and returns, so the code after the call keeps running; the state can then
   be read with KbSim_bHalted. */
void Hal_vHalt(void)
{
    s.bIrqEnabled = false;
    s.bHalted = true;
}

/* ---- Scan timer ---- */

int Hal_iScanTimerInit(uint32_t uPrescaler)
{
    (void)uPrescaler;
    return KbSim_bInitFails(KB_SIM_SCAN_TIMER) ? -1 : 0;
}

void Hal_vScanTimerStart(void) { s.bTimerRunning = true; }

uint32_t Hal_uScanTimerCount(void)
{
    /* Time passes by being read: with a step of 1 the first read after the start returns 1, the
       next 2. A loop that polls the timer therefore ends without a real clock, unless the step is
       0. */
    if (s.bTimerRunning) {
        s.uTimerCount += s.uTimerStep;
    }
    return s.uTimerCount;
}

void KbSim_vSetScanTimerStep(uint32_t uStep) { s.uTimerStep = uStep; }

/* ---- GPIO ---- */

static void vConfigure(Hal_ePort ePort, uint32_t uPins, KbSim_eMode eMode, Hal_ePull ePull)
{
    /* The masks change for the named pins and keep the others. uLevels is left alone, so a level
       written while a pin was still an input is what it drives once it becomes an output. */
    SimPort *psPort = &s.asPorts[ePort];
    const uint16_t uMask = (uint16_t)uPins;
    psPort->uOutputs = (uint16_t)(eMode == KB_SIM_OUTPUT ? psPort->uOutputs | uMask : psPort->uOutputs & ~uMask);
    psPort->uAnalog = (uint16_t)(eMode == KB_SIM_ANALOG ? psPort->uAnalog | uMask : psPort->uAnalog & ~uMask);
    psPort->uPullUp = (uint16_t)(ePull == HAL_PULL_UP ? psPort->uPullUp | uMask : psPort->uPullUp & ~uMask);
    psPort->uPullDown = (uint16_t)(ePull == HAL_PULL_DOWN ? psPort->uPullDown | uMask : psPort->uPullDown & ~uMask);
}

void Hal_vGpioConfigOutput(Hal_ePort ePort, uint32_t uPins) { vConfigure(ePort, uPins, KB_SIM_OUTPUT, HAL_PULL_NONE); }

void Hal_vGpioConfigInput(Hal_ePort ePort, uint32_t uPins, Hal_ePull ePull)
{
    vConfigure(ePort, uPins, KB_SIM_INPUT, ePull);
}

void Hal_vGpioConfigAnalog(Hal_ePort ePort, uint32_t uPins) { vConfigure(ePort, uPins, KB_SIM_ANALOG, HAL_PULL_NONE); }

void Hal_vGpioSetReset(Hal_ePort ePort, uint32_t uSetPins, uint32_t uResetPins)
{
    SimPort *psPort = &s.asPorts[ePort];
    /* A pin named in both masks ends up high, since the set is applied last; pins in neither keep
       their level. */
    psPort->uLevels = (uint16_t)((psPort->uLevels & ~uResetPins) | uSetPins);
}

static bool bDrivesLow(SimPin sPin)
{
    const SimPort *psPort = &s.asPorts[sPin.ePort];
    /* Requires output mode as well as a low level: with outputs 0x0030 and levels 0x0010, pin 5
       drives low and pin 4 does not. Inputs and analog pins have no uOutputs bit and so pull
       nothing down. */
    return ((psPort->uOutputs & ~psPort->uLevels) >> sPin.uPin) & 1u;
}

/* Pins of ePort pulled low through a connection to a pin that drives low. */
static uint16_t uPulledLow(Hal_ePort ePort, SimPin sA, SimPin sB)
{
    /* A connection has no direction, so both ends are tested and either one may be the driver. */
    uint16_t uPins = 0;
    if (sA.ePort == ePort && bDrivesLow(sB)) {
        uPins |= (uint16_t)(1u << sA.uPin);
    }
    if (sB.ePort == ePort && bDrivesLow(sA)) {
        uPins |= (uint16_t)(1u << sB.uPin);
    }
    return uPins;
}

uint32_t Hal_uGpioRead(Hal_ePort ePort)
{
    const SimPort *psPort = &s.asPorts[ePort];
    /* Inputs with a pull-down start out low; the loops below add the pins that a driver pulls low.
       A connection to a pin that drives high changes nothing. */
    uint16_t uLow = psPort->uPullDown;

    for (unsigned uKey = 0; s.uClosedCount != 0u && uKey < KEYS; uKey++) {
        /* Key 13, for example, is in group 1 on sense line PC5: its first contact joins PA15 to
           PC5 and its second joins PA12 to PC5. */
        const SimPin sSense = {HAL_PORT_C, uKey % 8u};
        if (s.abClosed[uKey][KB_SIM_FIRST_CONTACT]) {
            uLow |= uPulledLow(ePort, asFirstLines[uKey / 8u], sSense);
        }
        if (s.abClosed[uKey][KB_SIM_SECOND_CONTACT]) {
            uLow |= uPulledLow(ePort, asSecondLines[uKey / 8u], sSense);
        }
    }
    for (unsigned uShort = 0; uShort < s.uShortCount; uShort++) {
        uLow |= uPulledLow(ePort, s.asShorts[uShort][0], s.asShorts[uShort][1]);
    }
    /* Every input the board does not pull low reads high; analog pins read 0. */
    const uint16_t uInputs = (uint16_t)~(psPort->uOutputs | psPort->uAnalog);
    /* Outputs read back their own level, even when shorted to a low pin. With outputs 0x0003,
       levels 0x0001, analog 0xFFF0 and uLow 0x0004, the inputs are 0x000C and the result is
       0x0009. */
    return (uint32_t)((psPort->uLevels & psPort->uOutputs) | (uInputs & ~uLow));
}

KbSim_eMode KbSim_eGpioMode(Hal_ePort ePort, unsigned uPin)
{
    const SimPort *psPort = &s.asPorts[ePort];
    if ((psPort->uOutputs >> uPin) & 1u) {
        return KB_SIM_OUTPUT;
    }
    return ((psPort->uAnalog >> uPin) & 1u) ? KB_SIM_ANALOG : KB_SIM_INPUT;
}

Hal_ePull KbSim_eGpioPull(Hal_ePort ePort, unsigned uPin)
{
    const SimPort *psPort = &s.asPorts[ePort];
    if ((psPort->uPullUp >> uPin) & 1u) {
        return HAL_PULL_UP;
    }
    return ((psPort->uPullDown >> uPin) & 1u) ? HAL_PULL_DOWN : HAL_PULL_NONE;
}

/* These are the written levels whatever the pin modes are; Hal_iAdcStartDma takes the multiplexer
   position from them. */
uint32_t KbSim_uGpioOutputLevels(Hal_ePort ePort) { return s.asPorts[ePort].uLevels; }

/* ---- Keys and shorts ---- */

static void vSetClosed(unsigned uKey, KbSim_eContact eContact, bool bClosed)
{
    /* Setting a contact to the state it already has must not count twice, or uClosedCount would
       drift away from abClosed. */
    if (s.abClosed[uKey][eContact] != bClosed) {
        s.abClosed[uKey][eContact] = bClosed;
        s.uClosedCount = bClosed ? s.uClosedCount + 1u : s.uClosedCount - 1u;
    }
}

void KbSim_vSetContact(unsigned uKey, KbSim_eContact eContact, bool bClosed)
{
    /* Setting a contact by hand drops the key's whole plan; otherwise the next KbSim_vBeginCycle
       would overwrite it. The other contact stays as it was. */
    s.asTimelines[uKey].bPlanned = false;
    vSetClosed(uKey, eContact, bClosed);
}

void KbSim_vPlanKey(unsigned uKey, uint32_t uFirstClose, uint32_t uSecondClose, uint32_t uSecondOpen,
                    uint32_t uFirstOpen)
{
    /* Replaces an earlier plan for the key. The contacts do not move until the next
       KbSim_vBeginCycle, and the times are cycle numbers counted from the last reset. */
    s.asTimelines[uKey] = (SimTimeline){true, uFirstClose, uSecondClose, uSecondOpen, uFirstOpen};
}

void KbSim_vShort(Hal_ePort ePortA, unsigned uPinA, Hal_ePort ePortB, unsigned uPinB)
{
    /* Further shorts are ignored once the table is full; KbSim_vReset empties it. */
    if (s.uShortCount < MAX_SHORTS) {
        s.asShorts[s.uShortCount][0] = (SimPin){ePortA, uPinA};
        s.asShorts[s.uShortCount][1] = (SimPin){ePortB, uPinB};
        s.uShortCount++;
    }
}

/* ---- Loop cycles ---- */

static bool bWithin(uint32_t uCycle, uint32_t uFrom, uint32_t uUntil) { return uCycle >= uFrom && uCycle < uUntil; }

void KbSim_vBeginCycle(void)
{
    for (unsigned uKey = 0; uKey < KEYS; uKey++) {
        const SimTimeline *psPlan = &s.asTimelines[uKey];
        if (psPlan->bPlanned) {
            /* The closing cycle is included and the opening cycle is not: a close at 3 and an open
               at 10 keep the contact closed in cycles 3 to 9. Equal times leave it open. */
            vSetClosed(uKey, KB_SIM_FIRST_CONTACT, bWithin(s.uCycle, psPlan->uFirstClose, psPlan->uFirstOpen));
            vSetClosed(uKey, KB_SIM_SECOND_CONTACT, bWithin(s.uCycle, psPlan->uSecondClose, psPlan->uSecondOpen));
        }
    }
}

void KbSim_vEndCycle(void)
{
    /* The peripherals finish before the count moves on, so a callback run from here still sees the
       number of the cycle that is ending. */
    KbSim_vEndCyclePeripherals();
    s.uCycle++;
}

uint32_t KbSim_uCycle(void) { return s.uCycle; }
