/*
 * Hands the command line to `rawdfu::run` and exits with its result.
 */
#include "rawdfu/rawdfu.hpp"

int main(int argc, char** argv)
{
    return rawdfu::run(argc, argv);
}
