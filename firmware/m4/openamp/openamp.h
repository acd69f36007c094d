/*
 * The rpmsg link to Linux, remote side: endpoints on the rpmsg virtio device
 * of the resource table, whose two rings of 16 buffers of 512 bytes Linux
 * lends (each buffer a 16-byte rpmsg header and up to 496 bytes of payload).
 *
 * Endpoints get their local addresses from 1024 upwards in creation order,
 * and each creation announces the endpoint's name to Linux's name service.
 * An endpoint created with the remote address RPMSG_ADDR_ANY takes the
 * sender's address from the first message Linux sends to it.
 *
 * Everything here runs in thread mode (the idle loop and tasks), never in an
 * interrupt. Received messages are handed to their endpoint's receive
 * function from OPENAMP_check_for_message; a message that the receive
 * function does not hold goes back to Linux when the function returns.
 */
#ifndef OPENAMP_H
#define OPENAMP_H

#include <stdint.h>

#define RPMSG_ADDR_ANY 0xFFFFFFFFu
#define RPMSG_ADDR_FIRST 1024u
#define RPMSG_ADDR_NAME_SERVICE 53u
#define RPMSG_NAME_SIZE 32u
#define RPMSG_BUFFER_SIZE 512u
#define RPMSG_HEADER_SIZE 16u
#define RPMSG_PAYLOAD_SIZE (RPMSG_BUFFER_SIZE - RPMSG_HEADER_SIZE)
#define OPENAMP_ENDPOINTS_MAX 8u

/* Results below 0 (0 and above: done, or a byte count). */
#define OPENAMP_E_NOT_READY (-1)  /* the link is not initialised */
#define OPENAMP_E_NO_ROOM (-2)    /* no endpoint slot or address left */
#define OPENAMP_E_NO_BUFFER (-3)  /* Linux lends no free buffer */
#define OPENAMP_E_PARAMETER (-4)  /* missing name or record, unknown buffer, no remote address, too long */

struct RpmsgEndpoint;

/* A received message; the payload stays valid until the function returns,
 * or while the message is held. */
typedef void (*RpmsgReceive)(struct RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength,
                             uint32_t uAddressSource);

typedef struct RpmsgEndpoint {
  char acName[RPMSG_NAME_SIZE];
  uint32_t uAddressLocal;
  uint32_t uAddressRemote;
  RpmsgReceive pfReceive;
} RpmsgEndpoint;

/* Brings the link up as the remote side (the handshake stage); 0 or below 0. */
int32_t OPENAMP_iInit(void);

/* Creates an endpoint (the record is the caller's and lives forever) and
 * announces its name; 0 or below 0. */
int32_t OPENAMP_create_endpoint(RpmsgEndpoint *psEndpoint, const char *pcName, uint32_t uAddressRemote,
                                RpmsgReceive pfReceive);

/* Idle callback: hands every message Linux has sent to its endpoint. */
void OPENAMP_check_for_message(void);

/* A free transmit buffer's payload, without waiting; its room (496 bytes)
 * in *puRoom. NULL when Linux lends none now. The buffer must be sent. */
uint8_t *rpmsg_get_tx_payload_buffer(RpmsgEndpoint *psEndpoint, uint32_t *puRoom);
/* Sends a buffer got above with uLength payload bytes to the endpoint's
 * remote address; the byte count, or below 0 (the buffer is then kept for
 * the next rpmsg_get_tx_payload_buffer). */
int32_t rpmsg_send_nocopy(RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength);

/* Keeps a received message after its receive function returns. */
void rpmsg_hold_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload);
/* Gives a held message back to Linux. */
void rpmsg_release_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload);

/* No endpoints, not initialised: the state at reset. */
void OPENAMP_vResetState(void);

#endif
