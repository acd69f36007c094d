/* The simulator's USB host (sim/sim_usb.h) behind the port's device
 * controller functions. */
#include <stddef.h>
#include <string.h>

#include "port/port.h"
#include "sim/sim_state.h"
#include "sim/sim_usb.h"

/* Stands between a test that plays the USB host and the firmware's device stack, with one table of
   endpoints for both sides. The firmware opens endpoints and arms transfers with the port
   functions; the host functions answer from that state with an acknowledge, NAK, stall or
   detached. A transfer that goes through copies the data, disarms the endpoint and raises an
   event, which SimUsb_vService passes to the firmware's callback. The device has to be started
   before the host can attach, and transfers need an attached host. Endpoint numbers run from 0 to
   8. */
#define SIM_USB_ENDPOINTS 9u

typedef struct {
  bool bOpen;
  bool bStalled;
  /* A transfer is waiting for the host; without it the host gets a NAK. */
  bool bArmed;
  uint16_t uMaxPacket;
  /* The buffers belong to the caller and are used when the host moves the data, so they must stay
     valid until then. */
  const uint8_t *puTx; /* IN */
  uint8_t *puRx;       /* OUT */
  uint32_t uLength;
  /* Counted for IN endpoints; it survives reopening and a bus reset, so a test can read it
     afterwards. */
  uint32_t uZeroLengthPackets;
} SimUsbEndpoint;

typedef enum {
  SIM_USB_EVENT_RESET,
  SIM_USB_EVENT_SETUP,
  SIM_USB_EVENT_DATA_OUT,
  SIM_USB_EVENT_DATA_IN,
  SIM_USB_EVENT_IN_TIMEOUT,
  SIM_USB_EVENT_DISCONNECT,
} SimUsbEvent;

static struct {
  PortUsbCallbacks sCallbacks;
  bool bStarted;
  bool bAttached;
  PortUsbSpeed eSpeed;
  uint8_t uAddress;
  SimUsbEndpoint asIn[SIM_USB_ENDPOINTS];
  SimUsbEndpoint asOut[SIM_USB_ENDPOINTS];
  /* The event the next USB interrupt reports. */
  SimUsbEvent eEvent;
  uint8_t uEventEndpoint;
  uint32_t uEventLength;
  uint8_t auSetup[8];
} sUsb;

/* The low four bits pick the endpoint and the direction bit picks the table, so the two directions
   of one number are separate endpoints. Numbers above 8 give NULL, which callers must check. */
static SimUsbEndpoint *psEndpoint(uint8_t uAddress) {
  uint8_t uNumber = uAddress & 0x0Fu;
  if (uNumber >= SIM_USB_ENDPOINTS) {
    return NULL;
  }
  return (uAddress & PORT_USB_EP_IN) != 0u ? &sUsb.asIn[uNumber] : &sUsb.asOut[uNumber];
}

/* Puts the endpoints into their state after a bus reset: all closed, idle and not stalled, and
   then both directions of endpoint 0 open. */
static void vOpenEndpointZero(void) {
  for (uint32_t i = 0; i < SIM_USB_ENDPOINTS; i++) {
    sUsb.asIn[i] = (SimUsbEndpoint){.uZeroLengthPackets = sUsb.asIn[i].uZeroLengthPackets};
    sUsb.asOut[i] = (SimUsbEndpoint){0};
  }
  sUsb.asIn[0].bOpen = true;
  sUsb.asIn[0].uMaxPacket = PORT_USB_EP0_MAX_PACKET;
  sUsb.asOut[0].bOpen = true;
  sUsb.asOut[0].uMaxPacket = PORT_USB_EP0_MAX_PACKET;
}

/* Drops the callbacks and the packet counts as well, so the device has to be started again. */
void SimUsb_vReset(void) { memset(&sUsb, 0, sizeof sUsb); }

void SimUsb_vService(void) {
  const PortUsbCallbacks *psCallbacks = &sUsb.sCallbacks;
  switch (sUsb.eEvent) {
    case SIM_USB_EVENT_RESET:
      if (psCallbacks->pfReset != NULL) {
        psCallbacks->pfReset(sUsb.eSpeed);
      }
      break;
    case SIM_USB_EVENT_SETUP:
      if (psCallbacks->pfSetup != NULL) {
        psCallbacks->pfSetup(sUsb.auSetup);
      }
      break;
    case SIM_USB_EVENT_DATA_OUT:
      if (psCallbacks->pfDataOut != NULL) {
        psCallbacks->pfDataOut(sUsb.uEventEndpoint, sUsb.uEventLength);
      }
      break;
    case SIM_USB_EVENT_DATA_IN:
      if (psCallbacks->pfDataIn != NULL) {
        psCallbacks->pfDataIn(sUsb.uEventEndpoint);
      }
      break;
    case SIM_USB_EVENT_IN_TIMEOUT:
      if (psCallbacks->pfInTimeout != NULL) {
        psCallbacks->pfInTimeout(sUsb.uEventEndpoint);
      }
      break;
    case SIM_USB_EVENT_DISCONNECT:
      if (psCallbacks->pfDisconnect != NULL) {
        psCallbacks->pfDisconnect();
      }
      break;
  }
}

/* Stores the event before it runs the interrupt, because SimUsb_vService has just these fields to
   go by. */
static void vRaise(SimUsbEvent eEvent, uint8_t uEndpoint, uint32_t uLength) {
  sUsb.eEvent = eEvent;
  sUsb.uEventEndpoint = uEndpoint;
  sUsb.uEventLength = uLength;
  Sim_vRunIrqNow(PORT_IRQ_USB_OTG);
}

/* ---- the device controller ----------------------------------------------- */

int32_t Port_iUsbStart(const PortUsbCallbacks *psCallbacks) {
  sUsb.sCallbacks = *psCallbacks;
  sUsb.bStarted = true;
  vOpenEndpointZero();
  return 0;
}

/* The host sees the device as detached from now on; no disconnect event is raised. */
void Port_vUsbStop(void) {
  sUsb.bStarted = false;
  sUsb.bAttached = false;
}

/* Just recorded for SimUsb_uGetAddress; the transfers do not compare addresses. */
void Port_vUsbSetAddress(uint8_t uAddress) { sUsb.uAddress = uAddress; }

/* Opening an endpoint again clears its stall and drops an armed transfer. */
int32_t Port_iUsbOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress);
  if (psEp == NULL || uType > PORT_USB_EP_TYPE_INTERRUPT || uMaxPacket == 0u) {
    return 1;
  }
  *psEp = (SimUsbEndpoint){.bOpen = true, .uMaxPacket = uMaxPacket, .uZeroLengthPackets = psEp->uZeroLengthPackets};
  return 0;
}

void Port_vUsbCloseEndpoint(uint8_t uAddress) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress);
  if (psEp != NULL) {
    psEp->bOpen = false;
    psEp->bArmed = false;
  }
}

/* Accepts the endpoint with or without the direction bit and refuses a second transfer while one
   waits. Endpoint 0 takes at most one packet a call, so the caller splits longer answers; other
   endpoints take any length as one transfer. */
int32_t Port_iUsbTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress | PORT_USB_EP_IN);
  if (psEp == NULL || !psEp->bOpen || psEp->bArmed || ((uAddress & 0x0Fu) == 0u && uLength > psEp->uMaxPacket)) {
    return 1;
  }
  psEp->puTx = puBytes;
  psEp->uLength = uLength;
  psEp->bArmed = true;
  return 0;
}

/* Unlike Port_iUsbTransmit, a new call replaces the buffer of a receive still armed. */
int32_t Port_iUsbReceive(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress & 0x0Fu);
  if (psEp == NULL || !psEp->bOpen || ((uAddress & 0x0Fu) == 0u && uLength > psEp->uMaxPacket)) {
    return 1;
  }
  psEp->puRx = puBytes;
  psEp->uLength = uLength;
  psEp->bArmed = true;
  return 0;
}

/* A stall leaves an armed transfer in place, so it can go on after Port_vUsbClearStall. */
void Port_vUsbStall(uint8_t uAddress) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress);
  if (psEp != NULL) {
    psEp->bStalled = true;
  }
}

void Port_vUsbClearStall(uint8_t uAddress) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress);
  if (psEp != NULL) {
    psEp->bStalled = false;
  }
}

/* Withdraws the waiting IN transfer without a callback, after which the endpoint takes a new one. */
void Port_vUsbFlush(uint8_t uAddress) {
  SimUsbEndpoint *psEp = psEndpoint(uAddress | PORT_USB_EP_IN);
  if (psEp != NULL) {
    psEp->bArmed = false;
  }
}

/* ---- the host ------------------------------------------------------------ */

bool SimUsb_bDeviceConnected(void) { return sUsb.bStarted; }

SimUsbResult SimUsb_eAttach(PortUsbSpeed eSpeed) {
  if (!sUsb.bStarted) {
    return SIM_USB_DETACHED;
  }
  /* Endpoint 0 is open and the address is back at 0 before the reset is reported, so the
     firmware's callback can already use the endpoint. */
  sUsb.bAttached = true;
  sUsb.eSpeed = eSpeed;
  sUsb.uAddress = 0;
  vOpenEndpointZero();
  vRaise(SIM_USB_EVENT_RESET, 0, 0);
  return SIM_USB_ACK;
}

void SimUsb_vDetach(void) {
  if (sUsb.bAttached) {
    /* Cleared before the event, so the callback finds the host gone and a second detach raises
       nothing. */
    sUsb.bAttached = false;
    vRaise(SIM_USB_EVENT_DISCONNECT, 0, 0);
  }
}

uint8_t SimUsb_uGetAddress(void) { return sUsb.uAddress; }

/* Reads one armed IN transfer as the host. The length is zero unless data came; a closed endpoint
   answers NAK just as an open one with nothing armed. */
SimUsbResult SimUsb_eIn(uint8_t uEndpoint, uint8_t *puData, uint32_t uMax, uint32_t *puLength) {
  *puLength = 0;
  SimUsbEndpoint *psEp = psEndpoint(uEndpoint | PORT_USB_EP_IN);
  if (!sUsb.bAttached) {
    return SIM_USB_DETACHED;
  }
  if (psEp == NULL || !psEp->bOpen) {
    return SIM_USB_NAK;
  }
  if (psEp->bStalled) {
    return SIM_USB_STALL;
  }
  if (!psEp->bArmed) {
    return SIM_USB_NAK;
  }
  /* A transfer is handed over in one call, whatever the endpoint's packet size, and what exceeds
     uMax is not kept for the next. */
  uint32_t uLength = psEp->uLength < uMax ? psEp->uLength : uMax;
  if (uLength > 0u) {
    memcpy(puData, psEp->puTx, uLength);
  } else {
    /* Also reached with uMax 0, as in the status stage, where puData may be NULL. */
    psEp->uZeroLengthPackets++;
  }
  *puLength = uLength;
  /* Disarmed before the event: the callback often arms the next packet, which would be refused
     while this one still counts as waiting. */
  psEp->bArmed = false;
  vRaise(SIM_USB_EVENT_DATA_IN, (uint8_t)(uEndpoint & 0x0Fu), 0);
  return SIM_USB_ACK;
}

SimUsbResult SimUsb_eOut(uint8_t uEndpoint, const uint8_t *puData, uint32_t uLength) {
  SimUsbEndpoint *psEp = psEndpoint(uEndpoint & 0x0Fu);
  if (!sUsb.bAttached) {
    return SIM_USB_DETACHED;
  }
  if (psEp == NULL || !psEp->bOpen) {
    return SIM_USB_NAK;
  }
  if (psEp->bStalled) {
    return SIM_USB_STALL;
  }
  /* Data longer than the armed buffer is refused whole, and the receive stays armed. */
  if (!psEp->bArmed || uLength > psEp->uLength) {
    return SIM_USB_NAK;
  }
  if (uLength > 0u) {
    memcpy(psEp->puRx, puData, uLength);
  }
  /* Must come before the event, or it would undo a receive that the callback arms. */
  psEp->bArmed = false;
  vRaise(SIM_USB_EVENT_DATA_OUT, (uint8_t)(uEndpoint & 0x0Fu), uLength);
  return SIM_USB_ACK;
}

/* Takes the waiting packet away as if the host had not fetched it and reports that to the
   firmware, also without a host attached. */
void SimUsb_vInjectInTimeout(uint8_t uEndpoint) {
  SimUsbEndpoint *psEp = psEndpoint(uEndpoint | PORT_USB_EP_IN);
  if (psEp != NULL) {
    psEp->bArmed = false;
  }
  vRaise(SIM_USB_EVENT_IN_TIMEOUT, (uint8_t)(uEndpoint & 0x0Fu), 0);
}

SimUsbResult SimUsb_eSetup(const SimUsbSetup *psSetup) {
  if (!sUsb.bAttached) {
    return SIM_USB_DETACHED;
  }
  /* The eight bytes go out in the order of the USB bus, low byte first: a wValue of 0x0100 becomes
     0x00, 0x01. */
  sUsb.auSetup[0] = psSetup->bmRequestType;
  sUsb.auSetup[1] = psSetup->bRequest;
  sUsb.auSetup[2] = (uint8_t)psSetup->wValue;
  sUsb.auSetup[3] = (uint8_t)(psSetup->wValue >> 8);
  sUsb.auSetup[4] = (uint8_t)psSetup->wIndex;
  sUsb.auSetup[5] = (uint8_t)(psSetup->wIndex >> 8);
  sUsb.auSetup[6] = (uint8_t)psSetup->wLength;
  sUsb.auSetup[7] = (uint8_t)(psSetup->wLength >> 8);
  /* A SETUP packet always lands and ends a stall of endpoint 0. */
  sUsb.asIn[0].bStalled = false;
  sUsb.asOut[0].bStalled = false;
  /* Drops an answer left over from an earlier request, which would make Port_iUsbTransmit refuse
     the new one. */
  sUsb.asIn[0].bArmed = false;
  vRaise(SIM_USB_EVENT_SETUP, 0, 0);
  /* The packet itself is acknowledged even when the firmware refuses the request; its stall shows
     in the next stage. */
  return SIM_USB_ACK;
}

SimUsbResult SimUsb_eControlInPacket(uint8_t *puData, uint32_t *puLength) {
  return SimUsb_eIn(0, puData, PORT_USB_EP0_MAX_PACKET, puLength);
}

/* Runs the setup and data stages and leaves out the status stage, so a test can look at the device
   in between. On failure the length tells how much had gone through. For reading, puData needs
   room for wLength rounded up to whole packets. */
SimUsbResult SimUsb_eControlNoStatus(const SimUsbSetup *psSetup, uint8_t *puData, uint32_t *puLength) {
  *puLength = 0;
  SimUsbResult eResult = SimUsb_eSetup(psSetup);
  if (eResult != SIM_USB_ACK || psSetup->wLength == 0u) {
    return eResult;
  }
  if ((psSetup->bmRequestType & 0x80u) != 0u) {
    for (;;) {
      uint32_t uPacket = 0;
      eResult = SimUsb_eControlInPacket(puData + *puLength, &uPacket);
      if (eResult != SIM_USB_ACK) {
        return eResult;
      }
      *puLength += uPacket;
      /* A short packet or the full wLength ends the stage. With packets of 64 bytes, an answer of
         100 to a wLength of 255 comes as 64 and 36; one of exactly 128 needs an empty packet after
         it. */
      if (uPacket < PORT_USB_EP0_MAX_PACKET || *puLength >= psSetup->wLength) {
        return SIM_USB_ACK;
      }
    }
  }
  while (*puLength < psSetup->wLength) {
    uint32_t uPacket = psSetup->wLength - *puLength;
    /* With packets of 64 bytes, a wLength of 150 goes out as 64, 64 and 22. The firmware has to
       arm a receive for each of them, or the stage ends with a NAK. */
    uPacket = uPacket < PORT_USB_EP0_MAX_PACKET ? uPacket : PORT_USB_EP0_MAX_PACKET;
    eResult = SimUsb_eOut(0, puData + *puLength, uPacket);
    if (eResult != SIM_USB_ACK) {
      return eResult;
    }
    *puLength += uPacket;
  }
  return SIM_USB_ACK;
}

/* The status stage runs against the data: an empty OUT after data was read, otherwise an empty IN,
   which counts among the zero-length packets of endpoint 0. */
SimUsbResult SimUsb_eControlStatus(const SimUsbSetup *psSetup) {
  if ((psSetup->bmRequestType & 0x80u) != 0u && psSetup->wLength > 0u) {
    return SimUsb_eOut(0, NULL, 0);
  }
  uint32_t uLength = 0;
  return SimUsb_eIn(0, NULL, 0, &uLength);
}

/* A failed setup or data stage is returned as it is, without a status stage. */
SimUsbResult SimUsb_eControl(const SimUsbSetup *psSetup, uint8_t *puData, uint32_t *puLength) {
  SimUsbResult eResult = SimUsb_eControlNoStatus(psSetup, puData, puLength);
  return eResult == SIM_USB_ACK ? SimUsb_eControlStatus(psSetup) : eResult;
}

/* An endpoint number outside the table counts as not open. */
bool SimUsb_bEndpointOpen(uint8_t uAddress) {
  const SimUsbEndpoint *psEp = psEndpoint(uAddress);
  return psEp != NULL && psEp->bOpen;
}

bool SimUsb_bEndpointStalled(uint8_t uAddress) {
  const SimUsbEndpoint *psEp = psEndpoint(uAddress);
  return psEp != NULL && psEp->bStalled;
}

/* Counts the empty IN packets the host has taken since SimUsb_vReset, with or without the
   direction bit in the argument; an unknown endpoint gives 0. */
uint32_t SimUsb_uGetZeroLengthPackets(uint8_t uEndpoint) {
  const SimUsbEndpoint *psEp = psEndpoint(uEndpoint | PORT_USB_EP_IN);
  return psEp != NULL ? psEp->uZeroLengthPackets : 0u;
}
