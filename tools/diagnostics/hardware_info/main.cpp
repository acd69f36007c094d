#include "diagnostics/hardware_info/hardware_info.hpp"

// Arguments are ignored.
int main()
{
    return vq::diagnostics::run_hardware_info();
}
