#include "base/testing/log_capture.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <sstream>

namespace vq::testing {

// Keeps the formatted lines in memory; readers take the sink's own lock.
class log_capture::sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::string text()
    {
        std::lock_guard lock(mutex_);
        return text_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        text_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        text_.append(formatted.data(), formatted.size());
    }
    void flush_() override {}

private:
    std::string text_;
};

log_capture::log_capture() : sink_(std::make_shared<sink>()), previous_(spdlog::default_logger())
{
    sink_->set_pattern("%l: %v");
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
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
    std::istringstream in(sink_->text());
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

bool log_capture::contains(const std::string& text) const
{
    return sink_->text().find(text) != std::string::npos;
}

void log_capture::clear()
{
    sink_->clear();
}

}  // namespace vq::testing
