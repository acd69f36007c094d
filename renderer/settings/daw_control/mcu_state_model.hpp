#pragma once

// The transport functions that the DAW reports active to the Mackie Control
// client. Event thread.
namespace vq::odr::renderer {

struct mcu_state_model {
    bool play = false;
    bool stop = false;
    bool record = false;
    bool loop = false;
};

}  // namespace vq::odr::renderer
