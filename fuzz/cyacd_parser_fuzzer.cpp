// Reads random bootloadable files as BootFlashTool does: the file is cut into
// lines (at most 767 characters each), the first parsed as the header, the
// others as rows. Every sanitizer report is a finding.

#include "bootflash/cyacd_file.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    path = "/tmp/cyacd_parser_fuzzer." + std::to_string(getpid()) + ".cyacd";
    // The reports of bad characters are dropped; the sanitizers' reports
    // still reach standard error.
    std::cerr.rdbuf(nullptr);
    std::atexit([] { std::remove(path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    bootflash::CyacdFile cyacd;
    if (!cyacd.open(path))
        return 0;
    std::string line;
    bootflash::CyacdHeader header;
    if (cyacd.readLine(line) == 0)
        bootflash::parseHeader(line, cyacd.lineNumber(), header);
    bootflash::CyacdRow row;
    while (cyacd.readLine(line) == 0)
        bootflash::parseRow(line, cyacd.lineNumber(), row);
    bootflash::applicationNumber(line);
    return 0;
}
