// Feeds arbitrary text to VQHex2bin's Intel HEX reader over a window that
// starts above address 0, so that records below, inside, across and beyond
// it all occur. The reader may refuse the text; anything it reads or writes
// outside its buffers, and every sanitizer report, is a finding.

#include "hex2bin/hex2bin.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static std::FILE* const messages = std::fopen("/dev/null", "w");
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!in || !messages)
        return 0;
    hex2bin::Image image(0x100, 0x300);
    hex2bin::readHexFile(in, image, messages);
    std::fclose(in);
    return 0;
}
