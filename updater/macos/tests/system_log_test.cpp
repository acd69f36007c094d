#include "macos/fake_macos_platform.hpp"
#include "macos/system_log.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace VQ::Kestrel2::MacOS {
namespace {

// Restores the library's trace defaults.
struct TraceDefaults {
    ~TraceDefaults()
    {
        Logging::setFallbackSink({});
        Logging::setDestinationStream(&std::cerr);
        Logging::setReportLevel(Logging::error);
    }
};

TEST(SystemLogTest, ErrorsAndFaultsWithoutAStreamGoToTheSystemLog)
{
    TraceDefaults restore;
    FakeMacPlatform platform;
    routeUnsentTracesToSystemLog(platform);
    Logging::setDestinationStream(nullptr);
    Logging::setReportLevel(Logging::debug);

    KESTREL2_TRACE(Logging::debug, "%s: debug\n", "DFUDevice");
    KESTREL2_TRACE(Logging::info, "%s: info\n", "DFUDevice");
    KESTREL2_TRACE(Logging::error, "%s: error %d\n", "DFUDevice", 2);
    KESTREL2_TRACE(Logging::fault, "%s: fault\n", "DFUDevice");
    EXPECT_EQ(platform.systemLog(), (std::vector<std::pair<SystemLogPriority, std::string>>{
                                        {SystemLogPriority::Error, "DFUDevice: error 2\n"},
                                        {SystemLogPriority::Critical, "DFUDevice: fault\n"}}));

    // A stream, where one is set, keeps its messages.
    std::ostringstream stream;
    Logging::setDestinationStream(&stream);
    KESTREL2_TRACE(Logging::fault, "%s: to the stream\n", "DFUDevice");
    EXPECT_EQ(stream.str(), "DFUDevice: to the stream\n");
    EXPECT_EQ(platform.systemLog().size(), 2u);
}

}  // namespace
}  // namespace VQ::Kestrel2::MacOS
