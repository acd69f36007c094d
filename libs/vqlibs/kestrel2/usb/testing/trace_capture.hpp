#pragma once

#include "kestrel2/logging.hpp"

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace VQ::Kestrel2::Testing {

// Captures the library's traces while it lives, at the given report level,
// with the built-in categories allowed; restores the defaults afterwards.
class TraceCapture {
public:
    explicit TraceCapture(Logging::Level level = Logging::error)
    {
        Logging::initAllowedCategories();
        Logging::setDestinationStream(&stream_);
        Logging::setReportLevel(level);
    }
    ~TraceCapture()
    {
        Logging::setReportLevel(Logging::error);
        Logging::setDestinationStream(&std::cerr);
    }
    TraceCapture(TraceCapture const&) = delete;
    TraceCapture& operator=(TraceCapture const&) = delete;

    std::string text() const
    {
        std::lock_guard lock(Logging::mtxTrace);  // writers hold it
        return stream_.str();
    }
    bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }

private:
    std::ostringstream stream_;
};

}  // namespace VQ::Kestrel2::Testing
