#pragma once

// The host endpoint's switches from the environment.
namespace vq::odr::protocol::pmx {

struct protocol_flags {
    // VQ_ODR_FORCE_API_MISMATCH: announce protocol version 66.6.6.
    bool force_api_mismatch = false;
    // VQ_ODR_DISABLE_HEARTBEAT_VALIDATION: ask the device not to watch the
    // heartbeat, and send none.
    bool disable_heartbeat_validation = false;
};

// The flags as the environment sets them now.
protocol_flags read_protocol_flags();
// The flags as read on the first call in this process.
const protocol_flags& process_protocol_flags();

}  // namespace vq::odr::protocol::pmx
