#pragma once

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace vq::fuzz {

// Makes every log line be formatted, as the product formats it (the text
// forms of outside data run), and go nowhere. For LLVMFuzzerInitialize.
inline void format_logs_into_nothing()
{
    auto logger = std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

}  // namespace vq::fuzz
