#include "base/testing/log_capture.hpp"

#include <spdlog/spdlog.h>

namespace vq::testing {

log_capture::log_capture() : stream_(std::make_shared<std::ostringstream>()), previous_(spdlog::default_logger())
{
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*stream_, true);
    sink->set_pattern("%l: %v");
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

log_capture::~log_capture()
{
    spdlog::set_default_logger(previous_);
}

std::vector<std::string> log_capture::lines() const
{
    std::vector<std::string> result;
    std::istringstream in(stream_->str());
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

bool log_capture::contains(const std::string& text) const
{
    return stream_->str().find(text) != std::string::npos;
}

void log_capture::clear()
{
    stream_->str({});
}

}  // namespace vq::testing
