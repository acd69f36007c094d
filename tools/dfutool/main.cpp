#include "dfutool/dfutool.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        return dfutool::run(argc, argv);
    } catch (std::exception const& error) {
        std::cerr << "ERROR: " << error.what() << std::endl;
        return dfutool::eExitActionFailed;
    }
}
