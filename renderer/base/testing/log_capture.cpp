#include "base/testing/log_capture.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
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

namespace {

// spdlog's free functions log through a plain pointer to the default logger,
// so a default logger swapped while another thread logs is freed under that
// thread. Captures therefore never swap it: the first one makes a default
// logger that lives as long as the program, and each capture only changes
// where its lines go. The program's own logger stays alive too, for a thread
// that took its pointer before the switch.
class capture_switch {
public:
    static capture_switch& instance()
    {
        static capture_switch the_switch;
        return the_switch;
    }

    void add(const std::shared_ptr<log_capture::sink>& capture)
    {
        std::lock_guard lock(mutex_);
        if (captures_alive_++ == 0) {
            level_outside_captures_ = logger_->level();
            destinations_->set_sinks({});
        }
        destinations_->add_sink(capture);
        logger_->set_level(spdlog::level::trace);
    }

    void remove(const std::shared_ptr<log_capture::sink>& capture)
    {
        std::lock_guard lock(mutex_);
        destinations_->remove_sink(capture);
        if (--captures_alive_ == 0) {
            logger_->set_level(level_outside_captures_);
            destinations_->set_sinks(program_logger_->sinks());
        }
    }

private:
    capture_switch()
        : program_logger_(spdlog::default_logger()),
          destinations_(std::make_shared<spdlog::sinks::dist_sink_mt>(program_logger_->sinks())),
          logger_(std::make_shared<spdlog::logger>(program_logger_->name(), destinations_))
    {
        logger_->set_level(program_logger_->level());
        logger_->flush_on(program_logger_->flush_level());
        spdlog::set_default_logger(logger_);
    }

    std::mutex mutex_;
    std::shared_ptr<spdlog::logger> program_logger_;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> destinations_;
    std::shared_ptr<spdlog::logger> logger_;
    int captures_alive_ = 0;
    spdlog::level::level_enum level_outside_captures_ = spdlog::level::info;
};

}  // namespace

log_capture::log_capture() : sink_(std::make_shared<sink>())
{
    sink_->set_pattern("%l: %v");
    capture_switch::instance().add(sink_);
}

log_capture::~log_capture()
{
    capture_switch::instance().remove(sink_);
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
