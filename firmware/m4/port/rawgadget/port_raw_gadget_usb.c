/* The port's device controller functions on /dev/raw-gadget (see
 * raw_gadget_usb.h). Endpoint 0 is answered on the firmware's thread: the
 * firmware's packets of a control read are gathered and written as one
 * reply, a control write's data is read from the kernel once the firmware
 * arms for it and handed over a packet at a time. The kernel answers
 * SET_ADDRESS itself; the firmware gets one made up after the bus reset so
 * that its device state moves on as on the chip. The gadget only tells that
 * it was bound; the bus reset goes to the firmware before the host's first
 * request, at the speed the device controller shows then. Each other
 * endpoint has a thread that runs its transfers. Stopping the device ends
 * the threads (a signal breaks their waits in the kernel) and closes the
 * gadget, which takes the device off the bus. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <linux/usb/raw_gadget.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "port/port.h"
#include "port/rawgadget/raw_gadget_usb.h"
#include "sim/sim_state.h"

#define RG_ENDPOINTS 16u
#define RG_TRANSFER_MAX 4096u
#define RG_EVENTS 256u
#define RG_MAX_POWER_MA 500u

typedef enum {
  RG_EVENT_RESET,
  RG_EVENT_SETUP,
  RG_EVENT_DATA_IN,
  RG_EVENT_DATA_OUT,
} RgEventKind;

typedef struct {
  RgEventKind eKind;
  uint8_t uEndpoint; /* address, bit 7 for IN */
  uint32_t uLength;
  uint32_t uOpening; /* of the endpoint that made the transfer */
  uint8_t auSetup[8];
} RgEvent;

/* An endpoint's I/O block as the kernel takes it: header, then data. */
typedef struct {
  _Alignas(struct usb_raw_ep_io) uint8_t auBytes[sizeof(struct usb_raw_ep_io) + RG_TRANSFER_MAX];
} RgIo;

static struct usb_raw_ep_io *psHeader(RgIo *psIo) { return (struct usb_raw_ep_io *)(void *)psIo->auBytes; }
static uint8_t *puData(RgIo *psIo) { return psIo->auBytes + sizeof(struct usb_raw_ep_io); }

static void vSetIo(RgIo *psIo, int iEndpoint, uint32_t uLength) {
  struct usb_raw_ep_io *psHead = psHeader(psIo);
  psHead->ep = (uint16_t)iEndpoint;
  psHead->flags = 0;
  psHead->length = uLength;
}

typedef struct {
  uint8_t uAddress;
  bool bOpen;     /* firmware's thread */
  uint32_t uOpening; /* counts the openings, under sLock */
  int iHandle;    /* the kernel's endpoint number */
  bool bThread;   /* its worker runs */
  bool bJob;      /* a transfer waits for or is in the worker */
  uint32_t uJobLength;
  uint8_t *puRx;  /* where an OUT transfer lands, firmware's thread */
  uint32_t uRxLength;
  pthread_t sThread;
  pthread_cond_t sJobReady;
  RgIo sIo;
} RgEndpoint;

static struct {
  const char *pcDevice;
  const char *pcDriver;
  const char *pcController;
  bool bFullSpeed;
  int iFd;
  bool bRunning;
  bool bResetDue; /* firmware's thread */
  bool bStopping; /* under sLock */
  pthread_t sEventThread;
  char acFault[160];
  PortUsbCallbacks sCallbacks;
  /* events the interrupts serve, under sLock */
  pthread_mutex_t sLock;
  pthread_cond_t sEventReady;
  RgEvent asEvents[RG_EVENTS];
  uint32_t uHead;
  uint32_t uCount;
  RgEvent sCurrent; /* the event the USB interrupt serves */
  RgEndpoint asIn[RG_ENDPOINTS];
  RgEndpoint asOut[RG_ENDPOINTS];
} sRg = {
    .pcDevice = "/dev/raw-gadget",
    .pcDriver = "dummy_udc",
    .pcController = "dummy_udc.0",
    .iFd = -1,
    .sLock = PTHREAD_MUTEX_INITIALIZER,
    .sEventReady = PTHREAD_COND_INITIALIZER,
};

/* The control request the firmware answers; firmware's thread only. */
typedef struct {
  bool bPending;
  bool bMadeUp; /* the SET_ADDRESS after the bus reset */
  uint8_t auSetup[8];
  uint16_t uLength;
  uint32_t uReplyLength;
  bool bDataFetched;
  uint32_t uDataLength;
  uint32_t uDataTaken;
} RgControl;

static RgControl sEp0;
/* Endpoint 0's reply or data. */
static RgIo sEp0Io;

static void vFault(const char *pcWhat) {
  pthread_mutex_lock(&sRg.sLock);
  if (sRg.acFault[0] == '\0') {
    (void)snprintf(sRg.acFault, sizeof sRg.acFault, "raw gadget: %s: %s", pcWhat, strerror(errno));
  }
  pthread_cond_broadcast(&sRg.sEventReady);
  pthread_mutex_unlock(&sRg.sLock);
}

static void vPost(const RgEvent *psEvent) {
  pthread_mutex_lock(&sRg.sLock);
  if (sRg.uCount < RG_EVENTS) {
    sRg.asEvents[(sRg.uHead + sRg.uCount) % RG_EVENTS] = *psEvent;
    sRg.uCount++;
  } else if (sRg.acFault[0] == '\0') {
    (void)snprintf(sRg.acFault, sizeof sRg.acFault, "raw gadget: events overflowed");
  }
  pthread_cond_broadcast(&sRg.sEventReady);
  pthread_mutex_unlock(&sRg.sLock);
}

static void vPostTransfer(RgEventKind eKind, uint8_t uEndpoint, uint32_t uLength, uint32_t uOpening) {
  RgEvent sEvent = {.eKind = eKind, .uEndpoint = uEndpoint, .uLength = uLength, .uOpening = uOpening};
  vPost(&sEvent);
}

static RgEndpoint *psEndpoint(uint8_t uAddress) {
  uint8_t uNumber = uAddress & 0x0Fu;
  return (uAddress & PORT_USB_EP_IN) != 0u ? &sRg.asIn[uNumber] : &sRg.asOut[uNumber];
}

static bool bStopping(void) {
  pthread_mutex_lock(&sRg.sLock);
  bool bStop = sRg.bStopping;
  pthread_mutex_unlock(&sRg.sLock);
  return bStop;
}

/* ---- the kernel's events --------------------------------------------------- */

static void *pvFetchEvents(void *pvUnused) {
  (void)pvUnused;
  struct {
    _Alignas(struct usb_raw_event) uint8_t auBytes[sizeof(struct usb_raw_event) + sizeof(struct usb_ctrlrequest)];
  } sFetch;
  struct usb_raw_event *psFetched = (struct usb_raw_event *)(void *)sFetch.auBytes;
  for (;;) {
    psFetched->type = 0;
    psFetched->length = sizeof(struct usb_ctrlrequest);
    int iResult = ioctl(sRg.iFd, USB_RAW_IOCTL_EVENT_FETCH, psFetched);
    if (bStopping()) {
      return NULL;
    }
    if (iResult < 0) {
      if (errno == EINTR) {
        continue;
      }
      vFault("fetching an event");
      return NULL;
    }
    RgEvent sEvent = {.eKind = RG_EVENT_RESET};
    if (psFetched->type == USB_RAW_EVENT_CONTROL && psFetched->length == sizeof sEvent.auSetup) {
      sEvent.eKind = RG_EVENT_SETUP;
      memcpy(sEvent.auSetup, psFetched->data, sizeof sEvent.auSetup);
    } else if (psFetched->type != USB_RAW_EVENT_CONNECT) {
      continue;
    }
    vPost(&sEvent);
  }
}

/* ---- the other endpoints' transfers ----------------------------------------- */

static void *pvRunTransfers(void *pvEndpoint) {
  RgEndpoint *psEp = pvEndpoint;
  const bool bIn = (psEp->uAddress & PORT_USB_EP_IN) != 0u;
  for (;;) {
    pthread_mutex_lock(&sRg.sLock);
    while (!psEp->bJob && !sRg.bStopping) {
      pthread_cond_wait(&psEp->sJobReady, &sRg.sLock);
    }
    if (sRg.bStopping) {
      pthread_mutex_unlock(&sRg.sLock);
      return NULL;
    }
    vSetIo(&psEp->sIo, psEp->iHandle, psEp->uJobLength);
    const uint32_t uOpening = psEp->uOpening;
    pthread_mutex_unlock(&sRg.sLock);
    int iResult = ioctl(sRg.iFd, bIn ? USB_RAW_IOCTL_EP_WRITE : USB_RAW_IOCTL_EP_READ, psHeader(&psEp->sIo));
    pthread_mutex_lock(&sRg.sLock);
    psEp->bJob = false;
    pthread_mutex_unlock(&sRg.sLock);
    /* A transfer the endpoint's closing ended reports nothing. */
    if (iResult >= 0 && !bStopping()) {
      vPostTransfer(bIn ? RG_EVENT_DATA_IN : RG_EVENT_DATA_OUT, psEp->uAddress, (uint32_t)iResult, uOpening);
    }
  }
}

/* Hands a transfer to the endpoint's worker; false while one is under way. */
static bool bStartTransfer(RgEndpoint *psEp, const uint8_t *puBytes, uint32_t uLength) {
  pthread_mutex_lock(&sRg.sLock);
  bool bBusy = psEp->bJob;
  if (!bBusy) {
    if (puBytes != NULL && uLength > 0u) {
      memcpy(puData(&psEp->sIo), puBytes, uLength);
    }
    psEp->uJobLength = uLength;
    psEp->bJob = true;
    pthread_cond_signal(&psEp->sJobReady);
  }
  pthread_mutex_unlock(&sRg.sLock);
  return !bBusy;
}

/* ---- endpoint 0 ------------------------------------------------------------- */

static bool bEp0In(void) { return (sEp0.auSetup[0] & USB_DIR_IN) != 0u && sEp0.uLength > 0u; }

/* A control request the host gave up, or one the kernel has already
 * finished, is no reason to stop: it is reported and the next one served. */
static void vReportControlFailure(const char *pcWhat) {
  (void)fprintf(stderr, "raw gadget: %s of request %02x %02x failed: %s\n", pcWhat, sEp0.auSetup[0], sEp0.auSetup[1],
                strerror(errno));
}

static int iEp0(unsigned long uRequest, uint32_t uLength) {
  vSetIo(&sEp0Io, 0, uLength);
  int iResult = ioctl(sRg.iFd, uRequest, psHeader(&sEp0Io));
  if (iResult < 0) {
    vReportControlFailure(uRequest == USB_RAW_IOCTL_EP0_WRITE ? "the reply" : "the data or status stage");
  }
  return iResult;
}

/* The status stage of a request without data, after the firmware's
 * zero-length packet: a new configuration first tells the kernel that the
 * device is configured. */
static void vAcknowledge(void) {
  if (sEp0.auSetup[0] == 0x00u && sEp0.auSetup[1] == USB_REQ_SET_CONFIGURATION && sEp0.auSetup[2] != 0u) {
    if (ioctl(sRg.iFd, USB_RAW_IOCTL_VBUS_DRAW, RG_MAX_POWER_MA) < 0 ||
        ioctl(sRg.iFd, USB_RAW_IOCTL_CONFIGURE, 0) < 0) {
      vFault("configuring");
    }
  }
  (void)iEp0(USB_RAW_IOCTL_EP0_READ, 0u);
}

static void vEp0Transmit(const uint8_t *puBytes, uint32_t uLength) {
  if (!sEp0.bPending) {
    return;
  }
  if (sEp0.bMadeUp) {
    sEp0.bPending = false;
  } else if (bEp0In()) {
    uint32_t uRoom = RG_TRANSFER_MAX - sEp0.uReplyLength;
    uint32_t uTaken = uLength < uRoom ? uLength : uRoom;
    if (uTaken > 0u) {
      memcpy(puData(&sEp0Io) + sEp0.uReplyLength, puBytes, uTaken);
    }
    sEp0.uReplyLength += uTaken;
    /* A short packet, or all the host asked for, ends the reply. */
    if (uLength < PORT_USB_EP0_MAX_PACKET || sEp0.uReplyLength >= sEp0.uLength) {
      sEp0.bPending = false;
      (void)iEp0(USB_RAW_IOCTL_EP0_WRITE, sEp0.uReplyLength);
    }
  } else {
    /* The status stage; a control write's data was taken when it was read. */
    sEp0.bPending = false;
    if (sEp0.uLength == 0u) {
      vAcknowledge();
    }
  }
  vPostTransfer(RG_EVENT_DATA_IN, PORT_USB_EP_IN, uLength, 0u);
}

static void vEp0Receive(uint8_t *puBytes, uint32_t uLength) {
  if (sEp0.bPending && !bEp0In() && sEp0.uLength > 0u) {
    if (!sEp0.bDataFetched) {
      int iRead = iEp0(USB_RAW_IOCTL_EP0_READ, sEp0.uLength);
      sEp0.bDataFetched = true;
      sEp0.uDataLength = iRead > 0 ? (uint32_t)iRead : 0u;
    }
    uint32_t uLeft = sEp0.uDataLength - sEp0.uDataTaken;
    uint32_t uPacket = uLength < uLeft ? uLength : uLeft;
    if (uPacket > 0u) {
      memcpy(puBytes, puData(&sEp0Io) + sEp0.uDataTaken, uPacket);
    }
    sEp0.uDataTaken += uPacket;
    vPostTransfer(RG_EVENT_DATA_OUT, 0u, uPacket, 0u);
  } else if (uLength == 0u) {
    /* The status stage of a control read: the kernel has finished it. */
    vPostTransfer(RG_EVENT_DATA_OUT, 0u, 0u, 0u);
  }
}

static void vBeginSetup(const uint8_t *puSetup, bool bMadeUp) {
  sEp0 = (RgControl){0};
  memcpy(sEp0.auSetup, puSetup, sizeof sEp0.auSetup);
  sEp0.uLength = (uint16_t)(puSetup[6] | puSetup[7] << 8);
  sEp0.bPending = true;
  sEp0.bMadeUp = bMadeUp;
}

/* The link's speed as the device controller shows it; high unless it says
 * full. */
static PortUsbSpeed eLinkSpeed(void) {
  char acPath[128];
  char acSpeed[32] = "";
  (void)snprintf(acPath, sizeof acPath, "/sys/class/udc/%s/current_speed", sRg.pcController);
  FILE *psFile = fopen(acPath, "r");
  if (psFile != NULL) {
    if (fgets(acSpeed, sizeof acSpeed, psFile) == NULL) {
      acSpeed[0] = '\0';
    }
    (void)fclose(psFile);
  }
  return strncmp(acSpeed, "full-speed", 10) == 0 ? PORT_USB_SPEED_FULL : PORT_USB_SPEED_HIGH;
}

/* The bus reset and the address the kernel has given. */
static void vResetBus(const PortUsbCallbacks *psCallbacks) {
  static const uint8_t cauSetAddress[8] = {0x00u, USB_REQ_SET_ADDRESS, 1u, 0u, 0u, 0u, 0u, 0u};
  psCallbacks->pfReset(eLinkSpeed());
  vBeginSetup(cauSetAddress, true);
  psCallbacks->pfSetup(cauSetAddress);
}

/* A transfer of an endpoint closed since, or closed and opened again. */
static bool bStale(const RgEvent *psEvent) {
  if ((psEvent->uEndpoint & 0x0Fu) == 0u) {
    return false;
  }
  const RgEndpoint *psEp = psEndpoint(psEvent->uEndpoint);
  pthread_mutex_lock(&sRg.sLock);
  bool bOld = !psEp->bOpen || psEp->uOpening != psEvent->uOpening;
  pthread_mutex_unlock(&sRg.sLock);
  return bOld;
}

/* ---- the simulator's USB hooks ----------------------------------------------- */

void SimUsb_vReset(void) {}

void SimUsb_vService(void) {
  const PortUsbCallbacks *psCallbacks = &sRg.sCallbacks;
  const RgEvent *psEvent = &sRg.sCurrent;
  switch (psEvent->eKind) {
    case RG_EVENT_RESET:
      sRg.bResetDue = true;
      break;
    case RG_EVENT_SETUP:
      if (sRg.bResetDue && psCallbacks->pfReset != NULL && psCallbacks->pfSetup != NULL) {
        sRg.bResetDue = false;
        vResetBus(psCallbacks);
      }
      vBeginSetup(psEvent->auSetup, false);
      if (psCallbacks->pfSetup != NULL) {
        psCallbacks->pfSetup(psEvent->auSetup);
      }
      break;
    case RG_EVENT_DATA_IN:
      if (bStale(psEvent)) {
        break;
      }
      if (psCallbacks->pfDataIn != NULL) {
        psCallbacks->pfDataIn(psEvent->uEndpoint & 0x0Fu);
      }
      break;
    case RG_EVENT_DATA_OUT: {
      uint8_t uNumber = psEvent->uEndpoint & 0x0Fu;
      uint32_t uLength = psEvent->uLength;
      if (uNumber != 0u) {
        RgEndpoint *psEp = psEndpoint(uNumber);
        if (bStale(psEvent) || psEp->puRx == NULL) {
          break;
        }
        uLength = uLength < psEp->uRxLength ? uLength : psEp->uRxLength;
        memcpy(psEp->puRx, puData(&psEp->sIo), uLength);
      }
      if (psCallbacks->pfDataOut != NULL) {
        psCallbacks->pfDataOut(uNumber, uLength);
      }
      break;
    }
  }
}

/* ---- the device controller --------------------------------------------------- */

void RawGadgetUsb_vConfigure(const char *pcDevice, const char *pcDriver, const char *pcController, bool bFullSpeed) {
  sRg.pcDevice = pcDevice;
  sRg.pcDriver = pcDriver;
  sRg.pcController = pcController;
  sRg.bFullSpeed = bFullSpeed;
}

static void vIgnoreSignal(int iSignal) { (void)iSignal; }

int32_t Port_iUsbStart(const PortUsbCallbacks *psCallbacks) {
  if (sRg.bRunning) {
    sRg.sCallbacks = *psCallbacks;
    return 0;
  }
  /* The signal that breaks the threads' waits, without restarting them. */
  struct sigaction sAction = {.sa_handler = vIgnoreSignal};
  (void)sigemptyset(&sAction.sa_mask);
  (void)sigaction(SIGUSR1, &sAction, NULL);
  sRg.bStopping = false;
  sRg.bResetDue = false;
  sRg.iFd = open(sRg.pcDevice, O_RDWR | O_CLOEXEC);
  if (sRg.iFd < 0) {
    vFault(sRg.pcDevice);
    return 1;
  }
  struct usb_raw_init sInit = {.speed = sRg.bFullSpeed ? USB_SPEED_FULL : USB_SPEED_HIGH};
  (void)snprintf((char *)sInit.driver_name, sizeof sInit.driver_name, "%s", sRg.pcDriver);
  (void)snprintf((char *)sInit.device_name, sizeof sInit.device_name, "%s", sRg.pcController);
  sRg.sCallbacks = *psCallbacks;
  if (ioctl(sRg.iFd, USB_RAW_IOCTL_INIT, &sInit) < 0 || ioctl(sRg.iFd, USB_RAW_IOCTL_RUN, 0) < 0 ||
      pthread_create(&sRg.sEventThread, NULL, pvFetchEvents, NULL) != 0) {
    vFault("binding to the device controller");
    (void)close(sRg.iFd);
    sRg.iFd = -1;
    return 1;
  }
  sRg.bRunning = true;
  return 0;
}

/* Signals the thread until it has ended: a signal that comes before it
 * waits in the kernel does not break that wait. */
static void vEndThread(pthread_t sThread) {
  for (;;) {
    (void)pthread_kill(sThread, SIGUSR1);
    struct timespec sUntil;
    (void)clock_gettime(CLOCK_REALTIME, &sUntil);
    sUntil.tv_nsec += 10000000L;
    if (sUntil.tv_nsec >= 1000000000L) {
      sUntil.tv_sec++;
      sUntil.tv_nsec -= 1000000000L;
    }
    if (pthread_timedjoin_np(sThread, NULL, &sUntil) == 0) {
      return;
    }
  }
}

void Port_vUsbStop(void) {
  if (!sRg.bRunning) {
    return;
  }
  pthread_mutex_lock(&sRg.sLock);
  sRg.bStopping = true;
  for (uint32_t i = 0; i < RG_ENDPOINTS; i++) {
    if (sRg.asIn[i].bThread) {
      (void)pthread_cond_signal(&sRg.asIn[i].sJobReady);
    }
    if (sRg.asOut[i].bThread) {
      (void)pthread_cond_signal(&sRg.asOut[i].sJobReady);
    }
  }
  sRg.uCount = 0;
  pthread_mutex_unlock(&sRg.sLock);
  vEndThread(sRg.sEventThread);
  for (uint32_t i = 0; i < RG_ENDPOINTS; i++) {
    RgEndpoint *apsEps[2] = {&sRg.asIn[i], &sRg.asOut[i]};
    for (uint32_t j = 0; j < 2u; j++) {
      if (apsEps[j]->bThread) {
        vEndThread(apsEps[j]->sThread);
        (void)pthread_cond_destroy(&apsEps[j]->sJobReady);
      }
      apsEps[j]->bThread = false;
      apsEps[j]->bOpen = false;
      apsEps[j]->bJob = false;
    }
  }
  (void)close(sRg.iFd);
  sRg.iFd = -1;
  sEp0 = (RgControl){0};
  sRg.bRunning = false;
}

/* The kernel's device controller has taken the address already. */
void Port_vUsbSetAddress(uint8_t uAddress) { (void)uAddress; }

/* Breaks the endpoint's transfer in the kernel, if it has one, and waits
 * until its worker is idle; the signal is sent again while it waits, as one
 * that comes before the transfer is queued breaks nothing. */
static void vCancelTransfer(RgEndpoint *psEp) {
  for (;;) {
    pthread_mutex_lock(&sRg.sLock);
    bool bBusy = psEp->bJob;
    pthread_mutex_unlock(&sRg.sLock);
    if (!bBusy) {
      return;
    }
    (void)pthread_kill(psEp->sThread, SIGUSR1);
    const struct timespec csPause = {.tv_nsec = 1000000L};
    (void)nanosleep(&csPause, NULL);
  }
}

int32_t Port_iUsbOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket) {
  if ((uAddress & 0x0Fu) == 0u) {
    return 0;
  }
  RgEndpoint *psEp = psEndpoint(uAddress);
  if (uType > PORT_USB_EP_TYPE_INTERRUPT || uMaxPacket == 0u || psEp->bOpen) {
    return 1;
  }
  struct usb_endpoint_descriptor sDescriptor = {
      .bLength = USB_DT_ENDPOINT_SIZE,
      .bDescriptorType = USB_DT_ENDPOINT,
      .bEndpointAddress = uAddress,
      .bmAttributes = uType,
      .wMaxPacketSize = uMaxPacket,
      .bInterval = uType == PORT_USB_EP_TYPE_INTERRUPT ? 1u : 0u,
  };
  int iHandle = ioctl(sRg.iFd, USB_RAW_IOCTL_EP_ENABLE, &sDescriptor);
  if (iHandle < 0) {
    vFault("enabling an endpoint");
    return 1;
  }
  pthread_mutex_lock(&sRg.sLock);
  psEp->uAddress = uAddress;
  psEp->iHandle = iHandle;
  psEp->uOpening++;
  pthread_mutex_unlock(&sRg.sLock);
  psEp->puRx = NULL;
  psEp->bOpen = true;
  if (!psEp->bThread) {
    (void)pthread_cond_init(&psEp->sJobReady, NULL);
    if (pthread_create(&psEp->sThread, NULL, pvRunTransfers, psEp) != 0) {
      vFault("starting an endpoint");
      return 1;
    }
    psEp->bThread = true;
  }
  return 0;
}

void Port_vUsbCloseEndpoint(uint8_t uAddress) {
  RgEndpoint *psEp = psEndpoint(uAddress);
  if ((uAddress & 0x0Fu) == 0u || !psEp->bOpen) {
    return;
  }
  psEp->bOpen = false;
  /* The kernel disables no endpoint with a transfer queued. */
  vCancelTransfer(psEp);
  if (ioctl(sRg.iFd, USB_RAW_IOCTL_EP_DISABLE, (unsigned long)psEp->iHandle) < 0) {
    vFault("disabling an endpoint");
  }
}

int32_t Port_iUsbTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength) {
  if ((uAddress & 0x0Fu) == 0u) {
    if (uLength > PORT_USB_EP0_MAX_PACKET) {
      return 1;
    }
    vEp0Transmit(puBytes, uLength);
    return 0;
  }
  RgEndpoint *psEp = psEndpoint(uAddress | PORT_USB_EP_IN);
  if (!psEp->bOpen || uLength > RG_TRANSFER_MAX) {
    return 1;
  }
  return bStartTransfer(psEp, puBytes, uLength) ? 0 : 1;
}

int32_t Port_iUsbReceive(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength) {
  if ((uAddress & 0x0Fu) == 0u) {
    if (uLength > PORT_USB_EP0_MAX_PACKET) {
      return 1;
    }
    vEp0Receive(puBytes, uLength);
    return 0;
  }
  RgEndpoint *psEp = psEndpoint(uAddress & 0x0Fu);
  if (!psEp->bOpen) {
    return 1;
  }
  /* A longer arming takes one kernel transfer's worth; the rest comes with
   * the firmware's next arming. */
  uint32_t uTaken = uLength < RG_TRANSFER_MAX ? uLength : RG_TRANSFER_MAX;
  psEp->puRx = puBytes;
  psEp->uRxLength = uTaken;
  return bStartTransfer(psEp, NULL, uTaken) ? 0 : 1;
}

void Port_vUsbStall(uint8_t uAddress) {
  if ((uAddress & 0x0Fu) == 0u) {
    /* Once a control write's data is read the kernel has acknowledged it:
     * a stall after the data stage cannot reach the host. */
    if (sEp0.bPending && !sEp0.bMadeUp) {
      sEp0.bPending = false;
      if (sEp0.bDataFetched) {
        (void)fprintf(stderr, "raw gadget: request %02x %02x stalled after its data stage, which the host had "
                      "acknowledged\n", sEp0.auSetup[0], sEp0.auSetup[1]);
      } else if (ioctl(sRg.iFd, USB_RAW_IOCTL_EP0_STALL, 0) < 0) {
        vReportControlFailure("the stall");
      }
    }
    return;
  }
  RgEndpoint *psEp = psEndpoint(uAddress);
  if (psEp->bOpen) {
    (void)ioctl(sRg.iFd, USB_RAW_IOCTL_EP_SET_HALT, (unsigned long)psEp->iHandle);
  }
}

void Port_vUsbClearStall(uint8_t uAddress) {
  RgEndpoint *psEp = psEndpoint(uAddress);
  if ((uAddress & 0x0Fu) != 0u && psEp->bOpen) {
    (void)ioctl(sRg.iFd, USB_RAW_IOCTL_EP_CLEAR_HALT, (unsigned long)psEp->iHandle);
  }
}

/* What an IN endpoint has handed to the kernel stays there. */
void Port_vUsbFlush(uint8_t uAddress) { (void)uAddress; }

/* ---- the program's side ------------------------------------------------------- */

bool RawGadgetUsb_bRunning(void) { return sRg.bRunning; }

const char *RawGadgetUsb_pcFault(void) {
  pthread_mutex_lock(&sRg.sLock);
  const char *pcFault = sRg.acFault[0] != '\0' ? sRg.acFault : NULL;
  pthread_mutex_unlock(&sRg.sLock);
  return pcFault;
}

bool RawGadgetUsb_bWait(uint32_t uMicroseconds) {
  struct timespec sUntil;
  (void)clock_gettime(CLOCK_REALTIME, &sUntil);
  uint64_t uNanoseconds = (uint64_t)sUntil.tv_nsec + (uint64_t)uMicroseconds * 1000u;
  sUntil.tv_sec += (time_t)(uNanoseconds / 1000000000u);
  sUntil.tv_nsec = (long)(uNanoseconds % 1000000000u);
  pthread_mutex_lock(&sRg.sLock);
  while (sRg.uCount == 0u && sRg.acFault[0] == '\0') {
    if (pthread_cond_timedwait(&sRg.sEventReady, &sRg.sLock, &sUntil) != 0) {
      break;
    }
  }
  bool bReady = sRg.uCount > 0u;
  pthread_mutex_unlock(&sRg.sLock);
  return bReady;
}

void RawGadgetUsb_vServe(void) {
  for (;;) {
    pthread_mutex_lock(&sRg.sLock);
    if (sRg.uCount == 0u) {
      pthread_mutex_unlock(&sRg.sLock);
      return;
    }
    sRg.sCurrent = sRg.asEvents[sRg.uHead];
    sRg.uHead = (sRg.uHead + 1u) % RG_EVENTS;
    sRg.uCount--;
    pthread_mutex_unlock(&sRg.sLock);
    Sim_vRunIrqNow(PORT_IRQ_USB_OTG);
  }
}
