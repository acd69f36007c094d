/*
 * Gathers facts about the running system: the constructor asks the kernel for the memory size and
 * takes the version from a file's first line, and instance() keeps one such record for the
 * process.
 */
#include "gp/system/system_info.hpp"

#include "gp/diagnostics/debug_notes.hpp"
#include "vqcore/board_root.hpp"

#include <sys/sysinfo.h>

#include <atomic>
#include <ctime>
#include <fstream>

namespace VQ::GP {

int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const system_info& system_info::instance()
{
    static const system_info record(vq::os::board_path("/.lumeros-version"));
    return record;
}

system_info::system_info(const std::string& versionFilePath)
{
    retrieveCPUInfo();
    struct sysinfo memory {};
    // totalram counts units of mem_unit bytes, hence the product; a failed call leaves totalMemory
    // at 0.
    if (sysinfo(&memory) == 0)
        totalMemory = static_cast<uint64_t>(memory.totalram) * static_cast<uint64_t>(memory.mem_unit);
    readOSVersion(versionFilePath);
}

void system_info::retrieveCPUInfo()
{
    static std::atomic<bool> reported{false};
    // exchange returns the old value, so one caller alone sees false, even among threads.
    if (!reported.exchange(true))
        debugNote("system_info Error: system_info::retrieveCPUInfo not implemented\n");
}

void system_info::readOSVersion(const std::string& versionFilePath)
{
    osKind = kOSKindLinux;
    std::ifstream file(versionFilePath);
    std::string line;
    // A missing or empty file leaves osVersion all zero.
    if (file && std::getline(file, line))
        osVersion = parseVersion(line);
}

}  // namespace VQ::GP
