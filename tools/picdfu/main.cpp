#include "picdfu/picdfu.hpp"

int main(int argc, char** argv)
{
    return picdfu::run(argc, argv);
}
