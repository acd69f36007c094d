/*
 * Reads the two switches from the environment, either afresh on each call or once for the process.
 */
#include "protocol/host/protocol_flags.hpp"

#include "base/util/environment.hpp"

namespace vq::odr::protocol::pmx {

protocol_flags read_protocol_flags()
{
    return {.force_api_mismatch = util::getenv_flag("VQ_ODR_FORCE_API_MISMATCH"),
            .disable_heartbeat_validation = util::getenv_flag("VQ_ODR_DISABLE_HEARTBEAT_VALIDATION")};
}

const protocol_flags& process_protocol_flags()
{
    // Initialised once even when threads race to the first call.
    static const protocol_flags flags = read_protocol_flags();
    return flags;
}

}  // namespace vq::odr::protocol::pmx
