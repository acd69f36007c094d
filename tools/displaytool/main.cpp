/*
 * Hands the command line to run and returns its exit code.
 */
#include "displaytool/display_tool.hpp"

int main(int argc, char** argv)
{
    return displaytool::run(argc, argv);
}
