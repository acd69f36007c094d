#include "app/standin/firmware_board.hpp"

namespace vq::odr::renderer::standin {

firmware_board::firmware_board()
{
    // Lines 0, 1 and 2 of the model chip read 1, 0, 0: a K61, the firmware's model.
    modelLines_.script_chip("gpiochip5", {1, 0, 0});
}

}  // namespace vq::odr::renderer::standin
