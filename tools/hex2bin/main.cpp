/*
 * Passes the command line to hex2bin::run and returns its result as the exit status.
 */
#include "hex2bin/hex2bin.hpp"

int main(int argc, char** argv)
{
    return hex2bin::run(argc, argv);
}
