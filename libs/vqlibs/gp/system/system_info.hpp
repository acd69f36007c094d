#pragma once

#include "gp/system/version.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace VQ::GP {

// Nanoseconds of the monotonic clock.
int64_t monotonicNanoseconds();

// Facts about the running system, gathered once per process.
class system_info {
public:
    // The operating-system kind recorded once the version file was looked at.
    static constexpr uint32_t kOSKindLinux = 3;

    // The record of this process, built on the first call from the system's
    // version file "/.lumeros-version". A version number that does not fit an
    // int throws std::out_of_range and leaves the record unbuilt.
    static const system_info& instance();

    // Builds a record from the given version file (for tools and tests that
    // look at another system's file).
    explicit system_info(const std::string& versionFilePath);

    uint32_t reserved = 0;
    uint32_t osKind = 0;
    Version osVersion;
    std::string processorVendor;
    std::string processorName;
    uint32_t processorValues[4] = {};
    uint64_t totalMemory = 0;  // bytes
    std::vector<std::string> processorFeatures;
    std::vector<std::string> processorExtensions;
    std::vector<uint32_t> processorCacheSizes;
    std::string processorArchitecture;
    bool processorIs64Bit = false;
    bool processorHasHyperThreading = false;

private:
    // Processor facts are not gathered on this platform; says so once per
    // process on standard error.
    void retrieveCPUInfo();
    void readOSVersion(const std::string& versionFilePath);
};

}  // namespace VQ::GP
