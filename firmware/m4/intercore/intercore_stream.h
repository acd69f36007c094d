/* Opening a channel's stream, the same way for every intercore channel. */
#ifndef INTERCORE_STREAM_H
#define INTERCORE_STREAM_H

#include "scheduler/scheduler_core.h"
#include "stream/virt_stream.h"

/* The stream callbacks a channel uses; NULL for none. */
typedef struct {
  VirtStreamOpenCallback pfOpen;
  VirtStreamDataCallback pfData;
  VirtStreamLevelCallback pfTxCritical;
  VirtStreamLevelCallback pfTxLow;
} IntercoreStreamCallbacks;

/* Creates the stream, registers its callbacks and the idle callback that
 * services it. Each failure is logged ("Intercore <channel> Stream
 * initialisation failed.", "... callback registration failed.", or
 * "vErrorHandler called." for a refused idle callback) and start-up goes on. */
void Intercore_vOpenStream(VirtStreamRecord *psStream, const VirtStreamConfig *psConfig,
                           const IntercoreStreamCallbacks *psCallbacks, SchIdleCallback pfService,
                           const char *pcChannel);

#endif
