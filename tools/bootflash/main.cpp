#include "bootflash/bootflash.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        return bootflash::run(argc, argv);
    } catch (std::exception const& error) {
        std::cerr << "ERROR: " << error.what() << std::endl;
        return bootflash::eExitFlashingFailed;
    }
}
