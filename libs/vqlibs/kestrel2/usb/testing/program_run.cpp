#include "kestrel2/usb/testing/program_run.hpp"

#ifndef VQ_SCALED_SLEEP_LIBRARY
#error "VQ_SCALED_SLEEP_LIBRARY (the path of the sleep-shortening library) must be set by the build"
#endif

extern char** environ;

namespace VQ::Kestrel2::Testing {

GP::testing::ChildResult runOnBus(std::vector<std::string> const& argv, bool foreign)
{
    static const std::string kPlatformNote =
        "system_info Error: system_info::retrieveCPUInfo not implementedIA32::getCPUCaps not implemented\n";
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) == 0)
            entry += std::string(":") + VQ_SCALED_SLEEP_LIBRARY;
        environment.push_back(entry);
    }
    environment.push_back("VQ_SLEEP_DIVISOR=" + std::to_string(kProgramSleepDivisor));
    if (foreign)
        environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    auto result = GP::testing::runProgram(argv, environment);
    if (result.err.rfind(kPlatformNote, 0) == 0)
        result.err.erase(0, kPlatformNote.size());
    return result;
}

}  // namespace VQ::Kestrel2::Testing
