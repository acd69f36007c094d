// Plays a bootloader to BootFlashTool's host protocol: every response it
// reads is the input's (a short one is padded with zeros), and every read and
// write succeeds or fails as the input says. Erasing, programming and
// verifying a small bootloadable file (two rows, one longer than a transfer,
// with either checksum) run over it and must end with a result code; every
// sanitizer report is a finding.

#include "bootflash/protocol.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::array<std::string, 2> paths;

// Silicon id 0x1E9602AA, revision 0x11 (with the CRC flag in the second
// file), rows 5 of array 0 (70 bytes) and 6 (4 bytes).
void writeFile(std::string const& path, char const* header)
{
    std::ofstream file(path);
    file << header << '\n'
         << ":00000500460102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627"
            "28292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F4041424344454600\n"
         << ":0000060004112233444C\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string stem = "/tmp/bootloader_answers_fuzzer." + std::to_string(getpid());
    paths = {stem + ".sum.cyacd", stem + ".crc.cyacd"};
    writeFile(paths[0], "1E9602AA11");
    writeFile(paths[1], "1E9602AA1101");
    std::atexit([] {
        for (auto const& path : paths)
            std::remove(path.c_str());
    });
    // The tool's reports of failed steps are dropped; the sanitizers' reports
    // still reach standard error.
    std::cout.rdbuf(nullptr);
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto action = static_cast<bootflash::Action>(input.ConsumeIntegralInRange(0, 2));
    std::string const& path = paths[input.ConsumeBool()];

    bootflash::Transport transport;
    transport.open = [&] { return input.ConsumeBool() ? 0 : 1; };
    transport.close = [] { return 0; };
    transport.write = [&](std::uint8_t const*, std::size_t) { return input.ConsumeBool() ? 0 : 2; };
    transport.read = [&](std::uint8_t* buffer, std::size_t count) {
        if (!input.ConsumeBool())
            return 3;
        const auto answer = input.ConsumeBytes<std::uint8_t>(count);
        std::fill(std::copy(answer.begin(), answer.end(), buffer), buffer + count, 0);
        return 0;
    };
    static volatile int sink;
    sink = bootflash::programFile(action, path, transport);
    return 0;
}
