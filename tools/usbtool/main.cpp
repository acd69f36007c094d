#include "toolcli/exit_codes.hpp"
#include "usbtool/usbtool.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        return usbtool::run(argc, argv);
    } catch (std::exception const& error) {
        std::cerr << "ERROR: " << error.what() << std::endl;
        return toolcli::eExitFailed;
    }
}
