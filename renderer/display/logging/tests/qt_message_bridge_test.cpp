/*
 * Checks the level and text of forwarded messages, the level change on installation and the
 * QString formatter, reading the log through a capture.
 */
#include "display/logging/qt_message_bridge.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace vq::odr::renderer {
namespace {

// One Qt message type and category with the log line they must give; a null category means no
// prefix.
struct message_case {
    QtMsgType type;
    const char* category;
    const char* expected;
};

TEST(QtMessageBridge, EachMessageTypeGoesToItsLevelWithItsCategory)
{
    const message_case cases[] = {
        {QtWarningMsg, "qt.qml", "warning: qt.qml: binding loop"},
        {QtWarningMsg, nullptr, "warning: binding loop"},
        {QtDebugMsg, "qt.scenegraph", "debug: qt.scenegraph: binding loop"},
        {QtInfoMsg, nullptr, "info: binding loop"},
        {QtCriticalMsg, "qt.rhi", "error: qt.rhi: binding loop"},
        {QtFatalMsg, nullptr, "critical: binding loop"},
    };
    // At trace nothing is filtered, so the debug case reaches the capture.
    spdlog::set_level(spdlog::level::trace);
    for (const auto& entry : cases) {
        // A new capture per case, so that lines() holds this message alone.
        vq::testing::log_capture log;
        // The handler is called directly, so the fatal case doesn't bring on the abort with which
        // Qt follows a fatal message.
        qtMessageToLog(entry.type, QMessageLogContext("main.qml", 12, "f", entry.category),
                       QStringLiteral("binding loop"));
        EXPECT_THAT(log.lines(), ::testing::ElementsAre(entry.expected));
    }
}

TEST(QtMessageBridge, InstallingLowersLevelsAboveDebugAndKeepsTrace)
{
    spdlog::set_level(spdlog::level::info);
    installQtMessageHandler();
    EXPECT_EQ(spdlog::default_logger_raw()->level(), spdlog::level::debug);

    spdlog::set_level(spdlog::level::trace);
    installQtMessageHandler();
    EXPECT_EQ(spdlog::default_logger_raw()->level(), spdlog::level::trace);

    vq::testing::log_capture log;
    qWarning("through Qt");
    // qWarning without a category uses Qt's category named "default".
    EXPECT_TRUE(log.contains("warning: default: through Qt"));
    // Null brings back Qt's own handler, so later tests don't log through this one.
    qInstallMessageHandler(nullptr);
}

TEST(QtMessageBridge, QStringFormatsAsUtf8WithStringSpecs)
{
    // Width counts characters, not bytes: the text is 4 wide but 6 bytes in UTF-8, so two spaces
    // fill the 6.
    EXPECT_EQ(fmt::format("[{:>6}]", QStringLiteral("Grüß")), "[  Grüß]");
    EXPECT_EQ(fmt::format("{:.3}", QStringLiteral("abcdef")), "abc");
}

}  // namespace
}  // namespace vq::odr::renderer
