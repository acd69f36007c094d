#include "macos/system_log.hpp"

namespace VQ::Kestrel2::MacOS {

std::optional<SystemLogPriority> systemLogPriority(Logging::Level level)
{
    switch (level) {
    case Logging::fault: return SystemLogPriority::Critical;
    case Logging::error: return SystemLogPriority::Error;
    default: return std::nullopt;
    }
}

void routeUnsentTracesToSystemLog(MacPlatform& platform)
{
    Logging::setFallbackSink([&platform](Logging::Level level, char const* message) {
        if (const auto priority = systemLogPriority(level))
            platform.writeSystemLog(*priority, message);
    });
}

}  // namespace VQ::Kestrel2::MacOS
