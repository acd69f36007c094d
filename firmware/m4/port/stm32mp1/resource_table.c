/* The remoteproc resource table (layout in resource_table.h). */
#include "port/stm32mp1/resource_table.h"

#include <stddef.h>

#include "system/trace_log.h"

/* Resource type codes as the Linux remoteproc framework numbers them, so they can't be renumbered
   here. */
#define RESOURCE_TYPE_VDEV 3u
#define RESOURCE_TYPE_TRACE 2u
#define RESOURCE_VIRTIO_ID_RPMSG 7u
#define RESOURCE_RPMSG_FEATURE_NAME_SERVICE 1u

extern char acTraceLogBuffer[TRACE_LOG_SIZE];

/* The used attribute keeps the table in the object file though no code here refers to it. Both
   offsets count from the table's start: the header takes 24 bytes and the trace entry 48, so
   sTrace lies at 24 and sVdev at 72. uCount has to match the filled auOffsets entries. Fields not
   named start at zero. */
__attribute__((section(".resource_table"), used)) volatile ResourceTable sResourceTable = {
    .uVersion = 1,
    .uCount = 2,
    .auOffsets = {offsetof(ResourceTable, sTrace), offsetof(ResourceTable, sVdev)},
    .sTrace =
        {
            .uType = RESOURCE_TYPE_TRACE,
            .uDeviceAddress = (uint32_t)acTraceLogBuffer,
            .uLength = TRACE_LOG_SIZE,
            .acName = "cm4_log",
        },
    .sVdev =
        {
            .uType = RESOURCE_TYPE_VDEV,
            .uId = RESOURCE_VIRTIO_ID_RPMSG,
            .uNotifyId = 0,
            .uFeaturesDevice = RESOURCE_RPMSG_FEATURE_NAME_SERVICE,
            .uVrings = 2,
            .asVrings =
                {
                    {RESOURCE_VRING0_ADDRESS, RESOURCE_VRING_ALIGN, RESOURCE_VRING_BUFFERS, 0, 0},
                    {RESOURCE_VRING1_ADDRESS, RESOURCE_VRING_ALIGN, RESOURCE_VRING_BUFFERS, 1, 0},
                },
        },
};
