#include "hidtool/hid_tool.hpp"

int main(int argc, char** argv)
{
    return hidtool::run(argc, argv);
}
