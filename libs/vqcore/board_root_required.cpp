#include "vqcore/board_root.hpp"

// Linked straight into every test program, benchmark and fuzz target (not
// through an archive, so that it always replaces the default of board_root.cpp).
bool vq::os::detail::board_root_required()
{
    return true;
}
