#include "diagnostics/hardware_info/hardware_info.hpp"

#include <cstddef>
#include <iostream>

int main(int argc, char** argv)
{
    return vq::diagnostics::run_hardware_info({argv, static_cast<std::size_t>(argc)}, std::cout);
}
