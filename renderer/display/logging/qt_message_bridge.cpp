/*
 * Connects Qt's message handler to spdlog's default logger, translating type, category and source
 * location on the way.
 */
#include "display/logging/qt_message_bridge.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {
namespace {

spdlog::level::level_enum level_of(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
        return spdlog::level::err;
    case QtFatalMsg:
        return spdlog::level::critical;
    case QtInfoMsg:
        return spdlog::level::info;
    }
    // Reached only by a value outside the enumerators; it is logged as an error rather than lost.
    return spdlog::level::err;
}

}  // namespace

void installQtMessageHandler()
{
    qInstallMessageHandler(qtMessageToLog);
    // A higher level drops more: info (2) is above debug (1) and gets lowered, trace (0) is not.
    if (spdlog::default_logger_raw()->level() > spdlog::level::debug) {
        spdlog::set_level(spdlog::level::debug);
    }
}

void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt can leave file and function null, as release builds do by default; empty strings stand in
    // for them.
    const spdlog::source_loc location{context.file != nullptr ? context.file : "", context.line,
                                      context.function != nullptr ? context.function : ""};
    auto* logger = spdlog::default_logger_raw();
    if (context.category != nullptr && context.category[0] != '\0') {
        // The text goes in as an argument, so braces in a message aren't read as format fields.
        logger->log(location, level_of(type), "{}: {}", context.category, message);
    } else {
        logger->log(location, level_of(type), "{}", message);
    }
}

}  // namespace vq::odr::renderer
