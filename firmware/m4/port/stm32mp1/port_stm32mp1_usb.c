/* The STM32MP1 side of the port's USB device controller: the OTG HS core in
 * device mode, packets moved through its FIFOs by the processor. Endpoint 0
 * carries at most one packet a transfer; the other endpoints many. */
#include "port/stm32mp1/port_stm32mp1_usb.h"

#include <stdbool.h>
#include <stddef.h>

#include "port/port.h"
#include "port/stm32mp1/stm32mp1_registers.h"

/* Runs the OTG core as a USB device, with the processor copying every packet between memory and
   the core's FIFOs. Port_iUsbStart resets and configures the core and then connects to the bus;
   from there PortStm32mp1_vServiceUsb drives everything and reports through the registered
   callbacks. Port_iUsbTransmit and Port_iUsbReceive just record the caller's buffer in asIn or
   asOut and arm the endpoint; the handler moves the data later. A buffer therefore belongs to the
   driver until its callback. A bus reset leaves endpoint 0 alone active, so the other endpoints
   have to be opened again after pfReset. */
#define USB_BASE 0x49000000u
#define USB_REG(offset) STM32MP1_REG(USB_BASE + (offset))
/* Each endpoint has a window of 0x1000 bytes: endpoint 1's is at 0x49002000. Receive data for all
   endpoints comes through window 0. */
#define USB_FIFO(endpoint) STM32MP1_REG(USB_BASE + 0x1000u + 0x1000u * (endpoint))

#define USB_RCC_AHB2_USBOEN (1u << 16)
#define USB_IRQ_PRIORITY 13u
#define USB_ENDPOINTS 9u
#define USB_SETUP_PACKETS 3u

/* Core registers. */
#define USB_GOTGINT 0x004u
#define USB_GOTGINT_SEDET (1u << 2)
#define USB_GAHBCFG 0x008u
#define USB_GAHBCFG_GINTMSK (1u << 0)
#define USB_GUSBCFG 0x00Cu
#define USB_GUSBCFG_FDMOD (1u << 30)
#define USB_GUSBCFG_TRDT_HS (9u << 10)
#define USB_GRSTCTL 0x010u
#define USB_GRSTCTL_CSRST (1u << 0)
#define USB_GRSTCTL_RXFFLSH (1u << 4)
#define USB_GRSTCTL_TXFFLSH (1u << 5)
#define USB_GRSTCTL_TXFNUM_SHIFT 6u
#define USB_GRSTCTL_AHBIDL (1u << 31)
#define USB_GINTSTS 0x014u
#define USB_GINTMSK 0x018u
#define USB_GINT_OTGINT (1u << 2)
#define USB_GINT_RXFLVL (1u << 4)
#define USB_GINT_USBSUSP (1u << 11)
#define USB_GINT_USBRST (1u << 12)
#define USB_GINT_ENUMDNE (1u << 13)
#define USB_GINT_IEPINT (1u << 18)
#define USB_GINT_OEPINT (1u << 19)
#define USB_GRXSTSP 0x020u
#define USB_GRXFSIZ 0x024u
#define USB_DIEPTXF0 0x028u
/* Counts from endpoint 1, whose register is at 0x104; endpoint 0 has USB_DIEPTXF0 instead. */
#define USB_DIEPTXF(n) (0x104u + 4u * ((n) - 1u))

/* Device registers. */
#define USB_DCFG 0x800u
#define USB_DCFG_DAD_SHIFT 4u
#define USB_DCFG_DAD_MASK (0x7Fu << USB_DCFG_DAD_SHIFT)
#define USB_DCTL 0x804u
#define USB_DCTL_SDIS (1u << 1)
#define USB_DSTS 0x808u
#define USB_DSTS_ENUMSPD_SHIFT 1u
#define USB_DIEPMSK 0x810u
#define USB_DOEPMSK 0x814u
#define USB_DAINT 0x818u
#define USB_DAINTMSK 0x81Cu
#define USB_DIEPEMPMSK 0x834u
#define USB_DIEPCTL(n) (0x900u + 0x20u * (n))
#define USB_DIEPINT(n) (0x908u + 0x20u * (n))
#define USB_DIEPTSIZ(n) (0x910u + 0x20u * (n))
#define USB_DTXFSTS(n) (0x918u + 0x20u * (n))
#define USB_DOEPCTL(n) (0xB00u + 0x20u * (n))
#define USB_DOEPINT(n) (0xB08u + 0x20u * (n))
#define USB_DOEPTSIZ(n) (0xB10u + 0x20u * (n))
#define USB_EPCTL_USBAEP (1u << 15)
#define USB_EPCTL_EPTYP_SHIFT 18u
#define USB_EPCTL_STALL (1u << 21)
#define USB_EPCTL_TXFNUM_SHIFT 22u
#define USB_EPCTL_CNAK (1u << 26)
#define USB_EPCTL_SNAK (1u << 27)
#define USB_EPCTL_SD0PID (1u << 28)
#define USB_EPCTL_EPDIS (1u << 30)
#define USB_EPCTL_EPENA (1u << 31)
#define USB_EPINT_XFRC (1u << 0)
#define USB_DIEPINT_TOC (1u << 3)
#define USB_DOEPINT_STUP (1u << 3)
#define USB_TSIZ_PKTCNT_SHIFT 19u
#define USB_DOEPTSIZ_STUPCNT_SHIFT 29u

/* Receive status. */
#define USB_RXSTS_EPNUM(word) ((word) & 0xFu)
#define USB_RXSTS_BCNT(word) (((word) >> 4) & 0x7FFu)
#define USB_RXSTS_PKTSTS(word) (((word) >> 17) & 0xFu)
#define USB_PKTSTS_OUT_DATA 2u
#define USB_PKTSTS_SETUP_DATA 6u

/* FIFO sizes in 32-bit words: receive, then the transmit FIFOs by endpoint. */
#define USB_RX_FIFO_WORDS 512u
/* vFillTxFifo waits for room for a whole packet, so an endpoint's maximum packet must fit its
   FIFO: 128 words hold 512 bytes, 16 hold 64, 2 hold 8. Endpoints 6 to 8 have no room and cannot
   send data. The sizes add up to 434 words, 946 with the receive FIFO. */
static const uint16_t cauTxFifoWords[USB_ENDPOINTS] = {32, 128, 16, 128, 128, 2, 0, 0, 0};

/* State of one IN transfer. uMaxPacket is 0 until the endpoint is first opened, which is how
   Port_iUsbTransmit knows to refuse it; uTxWritten counts the bytes put into the FIFO, not those
   the host has taken. */
typedef struct {
  uint16_t uMaxPacket;
  const uint8_t *puTx;
  uint32_t uTxLength;
  uint32_t uTxWritten;
} UsbInEndpoint;

/* State of one OUT transfer. uRxReceived does not pass uRxLength, because surplus bytes are
   dropped. */
typedef struct {
  uint16_t uMaxPacket;
  uint8_t *puRx;
  uint32_t uRxLength;
  uint32_t uRxReceived;
} UsbOutEndpoint;

static PortUsbCallbacks sCallbacks;
static UsbInEndpoint asIn[USB_ENDPOINTS];
static UsbOutEndpoint asOut[USB_ENDPOINTS];
/* The latest SETUP packet, held from its arrival in the receive FIFO until vServiceOut passes it
   on. */
static uint32_t auSetup[2];

/* Polls until the bits read as wanted; false after the bound. */
static bool bWaitFor(uint32_t uOffset, uint32_t uBits, uint32_t uWanted) {
  /* The bound counts register reads, not time. */
  for (uint32_t uTries = 0; uTries < 200000u; uTries++) {
    if ((USB_REG(uOffset) & uBits) == uWanted) {
      return true;
    }
  }
  return false;
}

static bool bWaitCleared(uint32_t uOffset, uint32_t uBits) { return bWaitFor(uOffset, uBits, 0u); }

static void vFlushTxFifo(uint32_t uFifo) {
  USB_REG(USB_GRSTCTL) = USB_GRSTCTL_TXFFLSH | (uFifo << USB_GRSTCTL_TXFNUM_SHIFT);
  (void)bWaitCleared(USB_GRSTCTL, USB_GRSTCTL_TXFFLSH);
}

/* Lays the FIFOs end to end in the core's memory; each register takes the size in its upper half
   and the start in its lower half. Endpoint 0 starts at word 512, endpoint 1 at 544, endpoint 2 at
   672. */
static void vSetTxFifos(void) {
  USB_REG(USB_GRXFSIZ) = USB_RX_FIFO_WORDS;
  uint32_t uStart = USB_RX_FIFO_WORDS;
  USB_REG(USB_DIEPTXF0) = (uint32_t)cauTxFifoWords[0] << 16 | uStart;
  uStart += cauTxFifoWords[0];
  for (uint32_t n = 1; n < USB_ENDPOINTS; n++) {
    USB_REG(USB_DIEPTXF(n)) = (uint32_t)cauTxFifoWords[n] << 16 | uStart;
    uStart += cauTxFifoWords[n];
  }
}

/* Returns 1 when the core does not become idle or does not finish its reset. The callbacks are
   copied; single ones may be NULL, psCallbacks may not. */
int32_t Port_iUsbStart(const PortUsbCallbacks *psCallbacks) {
  sCallbacks = *psCallbacks;
  STM32MP1_REG(STM32MP1_RCC_MC_AHB2ENSETR) = USB_RCC_AHB2_USBOEN;
  /* The core may be reset only while its bus interface is idle. */
  if (!bWaitFor(USB_GRSTCTL, USB_GRSTCTL_AHBIDL, USB_GRSTCTL_AHBIDL)) {
    return 1;
  }
  USB_REG(USB_GRSTCTL) = USB_GRSTCTL_CSRST;
  if (!bWaitCleared(USB_GRSTCTL, USB_GRSTCTL_CSRST)) {
    return 1;
  }
  /* Follows the reset, which would wipe these settings. Device mode is forced, whatever the ID pin
     says. */
  USB_REG(USB_GUSBCFG) = USB_GUSBCFG_FDMOD | USB_GUSBCFG_TRDT_HS;
  USB_REG(USB_DCFG) = 0; /* high speed, address 0 */
  vSetTxFifos();
  USB_REG(USB_GRSTCTL) = USB_GRSTCTL_RXFFLSH;
  (void)bWaitCleared(USB_GRSTCTL, USB_GRSTCTL_RXFFLSH);
  vFlushTxFifo(0x10u); /* all */
  /* Writing ones clears the flags, so nothing left from before fires once the interrupts are
     unmasked. */
  USB_REG(USB_GINTSTS) = 0xFFFFFFFFu;
  USB_REG(USB_GINTMSK) = USB_GINT_OTGINT | USB_GINT_RXFLVL | USB_GINT_USBSUSP | USB_GINT_USBRST |
                         USB_GINT_ENUMDNE | USB_GINT_IEPINT | USB_GINT_OEPINT;
  USB_REG(USB_GAHBCFG) = USB_GAHBCFG_GINTMSK;
  Port_vEnableIrq(PORT_IRQ_USB_OTG, USB_IRQ_PRIORITY);
  /* Comes last: the host may reset the bus as soon as it sees the device, and the handler must be
     ready for that. */
  USB_REG(USB_DCTL) &= ~USB_DCTL_SDIS; /* shows the device */
  return 0;
}

/* Takes the device off the bus and shuts the core's interrupt gate. The clock and the interrupt
   line stay on, and no callback is called. */
void Port_vUsbStop(void) {
  USB_REG(USB_DCTL) |= USB_DCTL_SDIS;
  USB_REG(USB_GAHBCFG) = 0;
}

void Port_vUsbSetAddress(uint8_t uAddress) {
  USB_REG(USB_DCFG) = (USB_REG(USB_DCFG) & ~USB_DCFG_DAD_MASK) | ((uint32_t)uAddress << USB_DCFG_DAD_SHIFT);
}

/* Endpoint 0's maximum packet field codes 64 bytes as 0. */
static uint32_t uMaxPacketField(uint32_t uNumber, uint16_t uMaxPacket) { return uNumber == 0u ? 0u : uMaxPacket; }

/* The low four bits of uAddress are the endpoint number, and PORT_USB_EP_IN gives the direction.
   Each direction of a number is opened separately and has its own state. */
int32_t Port_iUsbOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber >= USB_ENDPOINTS || uMaxPacket == 0u || uType > PORT_USB_EP_TYPE_INTERRUPT) {
    return 1;
  }
  /* SNAK makes the endpoint answer NAK until a transfer is armed. SD0PID restarts the data toggle
     at DATA0; endpoint 0 is left out because its toggle follows the SETUP packets. */
  uint32_t uControl = uMaxPacketField(uNumber, uMaxPacket) | USB_EPCTL_USBAEP |
                      (uint32_t)uType << USB_EPCTL_EPTYP_SHIFT | USB_EPCTL_SNAK |
                      (uNumber != 0u ? USB_EPCTL_SD0PID : 0u);
  if ((uAddress & PORT_USB_EP_IN) != 0u) {
    /* The fields not named become zero, so a former transfer on this endpoint is forgotten. */
    asIn[uNumber] = (UsbInEndpoint){.uMaxPacket = uMaxPacket};
    /* The transmit FIFO has the endpoint's own number, which ties endpoint n to entry n of
       cauTxFifoWords. */
    USB_REG(USB_DIEPCTL(uNumber)) = uControl | uNumber << USB_EPCTL_TXFNUM_SHIFT;
    USB_REG(USB_DAINTMSK) |= 1u << uNumber;
  } else {
    asOut[uNumber] = (UsbOutEndpoint){.uMaxPacket = uMaxPacket};
    USB_REG(USB_DOEPCTL(uNumber)) = uControl;
    /* OUT endpoints use the upper half of this register, IN endpoints the lower. */
    USB_REG(USB_DAINTMSK) |= 1u << (16u + uNumber);
  }
  return 0;
}

/* Takes the control register's offset, so it serves both directions. EPDIS is written only when
   EPENA is set, as the core allows it just for an enabled endpoint. */
static void vDisable(uint32_t uControlOffset) {
  uint32_t uControl = USB_REG(uControlOffset);
  if ((uControl & USB_EPCTL_EPENA) != 0u) {
    USB_REG(uControlOffset) = uControl | USB_EPCTL_EPDIS | USB_EPCTL_SNAK;
  }
  USB_REG(uControlOffset) &= ~USB_EPCTL_USBAEP;
}

void Port_vUsbCloseEndpoint(uint8_t uAddress) {
  uint32_t uNumber = uAddress & 0x0Fu;
  /* Endpoint 0 cannot be closed; control transfers depend on it. */
  if (uNumber == 0u || uNumber >= USB_ENDPOINTS) {
    return;
  }
  if ((uAddress & PORT_USB_EP_IN) != 0u) {
    /* The endpoint's interrupts go off first, so that disabling it leads to no callback. */
    USB_REG(USB_DAINTMSK) &= ~(1u << uNumber);
    USB_REG(USB_DIEPEMPMSK) &= ~(1u << uNumber);
    vDisable(USB_DIEPCTL(uNumber));
    vFlushTxFifo(uNumber);
  } else {
    USB_REG(USB_DAINTMSK) &= ~(1u << (16u + uNumber));
    vDisable(USB_DOEPCTL(uNumber));
  }
}

/* Returns before any data has moved: puBytes must stay valid until pfDataIn. Returns 1 for an
   endpoint that was not opened, or for more than one packet on endpoint 0. */
int32_t Port_iUsbTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber >= USB_ENDPOINTS || asIn[uNumber].uMaxPacket == 0u ||
      (uNumber == 0u && uLength > asIn[0].uMaxPacket)) {
    return 1;
  }
  UsbInEndpoint *psEp = &asIn[uNumber];
  psEp->puTx = puBytes;
  psEp->uTxLength = uLength;
  psEp->uTxWritten = 0;
  /* Rounds up: 1000 bytes at 512 a packet give 1511 / 512 = 2 packets. Length 0 sends one empty
     packet. An exact multiple gets no empty packet after it: 1024 bytes are 2 packets. */
  uint32_t uPackets = uLength == 0u ? 1u : (uLength + psEp->uMaxPacket - 1u) / psEp->uMaxPacket;
  /* Size and packet count have to be in place before EPENA starts the transfer. */
  USB_REG(USB_DIEPTSIZ(uNumber)) = uPackets << USB_TSIZ_PKTCNT_SHIFT | uLength;
  USB_REG(USB_DIEPCTL(uNumber)) |= USB_EPCTL_EPENA | USB_EPCTL_CNAK;
  if (uLength > 0u) {
    /* The FIFO-empty interrupt is what gets the data written, by vFillTxFifo. An empty packet has
       none, so it is not needed there. */
    USB_REG(USB_DIEPEMPMSK) |= 1u << uNumber;
  }
  return 0;
}

/* The core takes OUT sizes in whole packets, so the length is rounded up: 100 bytes at 64 a packet
   arm 2 packets, 128 bytes. vServiceRxFifo drops what does not fit the caller's length. Endpoint 0
   is also told how many SETUP packets it may take in a row. */
static void vArmOut(uint32_t uNumber) {
  const UsbOutEndpoint *psEp = &asOut[uNumber];
  uint32_t uPackets = psEp->uRxLength == 0u ? 1u : (psEp->uRxLength + psEp->uMaxPacket - 1u) / psEp->uMaxPacket;
  uint32_t uSize = uPackets * psEp->uMaxPacket;
  uint32_t uSetup = uNumber == 0u ? USB_SETUP_PACKETS << USB_DOEPTSIZ_STUPCNT_SHIFT : 0u;
  USB_REG(USB_DOEPTSIZ(uNumber)) = uSetup | uPackets << USB_TSIZ_PKTCNT_SHIFT | uSize;
  USB_REG(USB_DOEPCTL(uNumber)) |= USB_EPCTL_EPENA | USB_EPCTL_CNAK;
}

int32_t Port_iUsbReceive(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber >= USB_ENDPOINTS || asOut[uNumber].uMaxPacket == 0u ||
      (uNumber == 0u && uLength > asOut[0].uMaxPacket)) {
    return 1;
  }
  /* The buffer is recorded before vArmOut, since a packet may arrive as soon as the endpoint is
     armed. */
  asOut[uNumber].puRx = puBytes;
  asOut[uNumber].uRxLength = uLength;
  asOut[uNumber].uRxReceived = 0;
  vArmOut(uNumber);
  return 0;
}

void Port_vUsbStall(uint8_t uAddress) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber < USB_ENDPOINTS) {
    USB_REG((uAddress & PORT_USB_EP_IN) != 0u ? USB_DIEPCTL(uNumber) : USB_DOEPCTL(uNumber)) |= USB_EPCTL_STALL;
  }
}

/* The data toggle goes back to DATA0 along with the stall, as the host expects after clearing a
   halt. Endpoint 0 keeps its toggle. */
void Port_vUsbClearStall(uint8_t uAddress) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber < USB_ENDPOINTS) {
    uint32_t uOffset = (uAddress & PORT_USB_EP_IN) != 0u ? USB_DIEPCTL(uNumber) : USB_DOEPCTL(uNumber);
    USB_REG(uOffset) = (USB_REG(uOffset) & ~USB_EPCTL_STALL) | (uNumber != 0u ? USB_EPCTL_SD0PID : 0u);
  }
}

void Port_vUsbFlush(uint8_t uAddress) {
  uint32_t uNumber = uAddress & 0x0Fu;
  if (uNumber < USB_ENDPOINTS) {
    vFlushTxFifo(uNumber);
  }
}

/* ---- the interrupt ------------------------------------------------------- */

static void vReadFifo(uint8_t *puBytes, uint32_t uLength, uint32_t uRoom) {
  /* The FIFO gives whole words, lowest byte first: 5 bytes take two reads, and the last three
     bytes of the second are ignored. Words are read out even when there is no buffer or no room,
     because the next packet's data lies behind them. */
  for (uint32_t i = 0; i < uLength; i += 4u) {
    uint32_t uWord = USB_FIFO(0);
    for (uint32_t b = 0; b < 4u && i + b < uLength; b++) {
      if (puBytes != NULL && i + b < uRoom) {
        puBytes[i + b] = (uint8_t)(uWord >> (8u * b));
      }
    }
  }
}

static void vServiceRxFifo(void) {
  /* Reading this register also removes the entry from the FIFO, so it is read once and kept. */
  uint32_t uStatus = USB_REG(USB_GRXSTSP);
  uint32_t uNumber = USB_RXSTS_EPNUM(uStatus);
  uint32_t uCount = USB_RXSTS_BCNT(uStatus);
  switch (USB_RXSTS_PKTSTS(uStatus)) {
    case USB_PKTSTS_OUT_DATA: {
      if (uNumber >= USB_ENDPOINTS) {
        vReadFifo(NULL, uCount, 0);
        break;
      }
      UsbOutEndpoint *psEp = &asOut[uNumber];
      /* Bytes beyond the armed length are read and dropped. */
      uint32_t uRoom = psEp->uRxLength - psEp->uRxReceived;
      /* Each packet goes behind the earlier ones, so a transfer of several packets fills one
         buffer. */
      vReadFifo(psEp->puRx != NULL ? psEp->puRx + psEp->uRxReceived : NULL, uCount, uRoom);
      /* Capped at uRoom; otherwise the subtraction for the next packet's room could wrap below
         zero. */
      psEp->uRxReceived += uCount < uRoom ? uCount : uRoom;
      break;
    }
    case USB_PKTSTS_SETUP_DATA:
      /* A SETUP packet is 8 bytes, two words. It is just stored here; a further one overwrites it,
         and pfSetup gets the latest when the STUP flag comes. */
      auSetup[0] = USB_FIFO(0);
      auSetup[1] = USB_FIFO(0);
      break;
    default:
      vReadFifo(NULL, uCount, 0);
      break;
  }
}

static void vServiceOut(void) {
  uint32_t uPending = (USB_REG(USB_DAINT) & USB_REG(USB_DAINTMSK)) >> 16;
  for (uint32_t n = 0; n < USB_ENDPOINTS; n++) {
    if ((uPending & (1u << n)) == 0u) {
      continue;
    }
    uint32_t uFlags = USB_REG(USB_DOEPINT(n)) & USB_REG(USB_DOEPMSK);
    /* Cleared before the callbacks, so an event that follows from a transfer they start is not
       wiped out. */
    USB_REG(USB_DOEPINT(n)) = uFlags;
    if ((uFlags & USB_EPINT_XFRC) != 0u && sCallbacks.pfDataOut != NULL) {
      sCallbacks.pfDataOut((uint8_t)n, asOut[n].uRxReceived);
    }
    if ((uFlags & USB_DOEPINT_STUP) != 0u && sCallbacks.pfSetup != NULL) {
      uint8_t auBytes[8];
      for (uint32_t b = 0; b < 8u; b++) {
        /* Byte 5, for example, is bits 8 to 15 of word 1. */
        auBytes[b] = (uint8_t)(auSetup[b / 4u] >> (8u * (b % 4u)));
      }
      /* A new SETUP ends an earlier stall. This is done before pfSetup, so that a stall the
         callback asks for stays. */
      USB_REG(USB_DIEPCTL(0)) &= ~USB_EPCTL_STALL;
      USB_REG(USB_DOEPCTL(0)) &= ~USB_EPCTL_STALL;
      sCallbacks.pfSetup(auBytes);
    }
  }
}

/* Fills the endpoint's transmit FIFO with whole packets while it has room. */
static void vFillTxFifo(uint32_t uNumber) {
  UsbInEndpoint *psEp = &asIn[uNumber];
  while (psEp->uTxWritten < psEp->uTxLength) {
    uint32_t uPacket = psEp->uTxLength - psEp->uTxWritten;
    uPacket = uPacket < psEp->uMaxPacket ? uPacket : psEp->uMaxPacket;
    uint32_t uWords = (uPacket + 3u) / 4u;
    /* The low half gives the free words. Returning early leaves the FIFO-empty interrupt enabled,
       and filling goes on at the next one. */
    if ((USB_REG(USB_DTXFSTS(uNumber)) & 0xFFFFu) < uWords) {
      return;
    }
    const uint8_t *puAt = psEp->puTx + psEp->uTxWritten;
    for (uint32_t w = 0; w < uWords; w++) {
      uint32_t uWord = 0;
      for (uint32_t b = 0; b < 4u && 4u * w + b < uPacket; b++) {
        /* Built byte by byte, so puTx needs no alignment and nothing past the packet is read. A
           last partial word is filled up with zeros. */
        uWord |= (uint32_t)puAt[4u * w + b] << (8u * b);
      }
      USB_FIFO(uNumber) = uWord;
    }
    psEp->uTxWritten += uPacket;
  }
  /* All data is in the FIFO; left on, the interrupt would keep firing as the FIFO drains. */
  USB_REG(USB_DIEPEMPMSK) &= ~(1u << uNumber);
}

static void vServiceIn(void) {
  uint32_t uPending = USB_REG(USB_DAINT) & USB_REG(USB_DAINTMSK) & 0xFFFFu;
  for (uint32_t n = 0; n < USB_ENDPOINTS; n++) {
    if ((uPending & (1u << n)) == 0u) {
      continue;
    }
    uint32_t uFlags = USB_REG(USB_DIEPINT(n));
    /* The FIFO-empty flag has its own enable register, USB_DIEPEMPMSK, so it is taken before
       USB_DIEPMSK is applied to the flags. */
    bool bEmpty = (USB_REG(USB_DIEPEMPMSK) & (1u << n)) != 0u && (uFlags & (1u << 7)) != 0u;
    uFlags &= USB_REG(USB_DIEPMSK);
    USB_REG(USB_DIEPINT(n)) = uFlags;
    /* Completion first; a time-out flagged with it comes after. */
    if ((uFlags & USB_EPINT_XFRC) != 0u && sCallbacks.pfDataIn != NULL) {
      sCallbacks.pfDataIn((uint8_t)n);
    }
    if ((uFlags & USB_DIEPINT_TOC) != 0u && sCallbacks.pfInTimeout != NULL) {
      sCallbacks.pfInTimeout((uint8_t)n);
    }
    if (bEmpty) {
      /* Goes by the state in asIn, so it also serves a transfer that pfDataIn has just started. */
      vFillTxFifo(n);
    }
  }
}

/* Brings the device back to the state a USB reset demands: address 0, OUT endpoints answering NAK,
   transmit FIFOs empty, interrupts for endpoint 0 alone. */
static void vBusReset(void) {
  for (uint32_t n = 0; n < USB_ENDPOINTS; n++) {
    USB_REG(USB_DOEPCTL(n)) |= USB_EPCTL_SNAK;
  }
  vFlushTxFifo(0x10u);
  USB_REG(USB_DAINTMSK) = 1u | 1u << 16;
  USB_REG(USB_DOEPMSK) = USB_EPINT_XFRC | USB_DOEPINT_STUP;
  USB_REG(USB_DIEPMSK) = USB_EPINT_XFRC | USB_DIEPINT_TOC;
  Port_vUsbSetAddress(0);
  asOut[0] = (UsbOutEndpoint){.uMaxPacket = PORT_USB_EP0_MAX_PACKET};
  asIn[0] = (UsbInEndpoint){.uMaxPacket = PORT_USB_EP0_MAX_PACKET};
  /* With the length at 0 this arms one packet and the SETUP count, so endpoint 0 can take the
     host's first request. */
  vArmOut(0);
}

/* The order matters when several causes come together: a reset goes before the work on endpoints,
   and the receive FIFO is read before vServiceOut reports a transfer as complete. */
void PortStm32mp1_vServiceUsb(void) {
  uint32_t uStatus = USB_REG(USB_GINTSTS) & USB_REG(USB_GINTMSK);
  if ((uStatus & USB_GINT_USBRST) != 0u) {
    USB_REG(USB_GINTSTS) = USB_GINT_USBRST;
    vBusReset();
  }
  if ((uStatus & USB_GINT_ENUMDNE) != 0u) {
    USB_REG(USB_GINTSTS) = USB_GINT_ENUMDNE;
    bool bHigh = ((USB_REG(USB_DSTS) >> USB_DSTS_ENUMSPD_SHIFT) & 3u) == 0u;
    if (sCallbacks.pfReset != NULL) {
      /* pfReset is called here and not at the bus reset, because the speed is known only once
         enumeration is done. */
      sCallbacks.pfReset(bHigh ? PORT_USB_SPEED_HIGH : PORT_USB_SPEED_FULL);
    }
  }
  if ((uStatus & USB_GINT_RXFLVL) != 0u) {
    /* One entry is taken per pass. The flag stays up while the FIFO holds more, so the interrupt
       comes again for the rest. */
    USB_REG(USB_GINTMSK) &= ~USB_GINT_RXFLVL;
    vServiceRxFifo();
    USB_REG(USB_GINTMSK) |= USB_GINT_RXFLVL;
  }
  if ((uStatus & USB_GINT_OEPINT) != 0u) {
    vServiceOut();
  }
  if ((uStatus & USB_GINT_IEPINT) != 0u) {
    vServiceIn();
  }
  if ((uStatus & USB_GINT_USBSUSP) != 0u) {
    /* Suspend is acknowledged without a callback. */
    USB_REG(USB_GINTSTS) = USB_GINT_USBSUSP;
  }
  if ((uStatus & USB_GINT_OTGINT) != 0u) {
    uint32_t uOtg = USB_REG(USB_GOTGINT);
    /* Writing the flags back clears them. The end of the session is what is reported as a
       disconnect. */
    USB_REG(USB_GOTGINT) = uOtg;
    if ((uOtg & USB_GOTGINT_SEDET) != 0u && sCallbacks.pfDisconnect != NULL) {
      sCallbacks.pfDisconnect();
    }
  }
}
