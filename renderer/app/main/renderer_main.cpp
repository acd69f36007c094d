/*
 * Takes the process from the command line to the end of the Qt event loop in a fixed order. Two
 * report options return before the board is touched. Otherwise the hardware is prepared, the crash
 * handler set up and the firmware versions checked, and that outcome picks the start path handed
 * to the application.
 */
#include "app/main/renderer_main.hpp"

#include "app/application/renderer_application.hpp"
#include "app/crash/exception_handler.hpp"
#include "app/startup/command_line.hpp"
#include "app/startup/firmware_startup.hpp"
#include "app/startup/global_thread_pool.hpp"
#include "app/startup/housekeeping.hpp"
#include "app/startup/version_or.hpp"
#include "app/threads/main_thread.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/init/hardware_init.hpp"
#include "board/journal/journal.hpp"
#include "board/versions/version_files.hpp"
#include "display/logging/qt_message_bridge.hpp"

#include <QTimer>

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

namespace vq::odr::renderer {
namespace {

// SPDLOG_LEVEL ("debug", "warn,intercore=trace", ...) applies before main.
const bool log_levels_from_environment = [] {
    // Runs during static initialization; the constant exists so that its initializer makes this
    // call. A later --verbose replaces these levels with trace.
    spdlog::cfg::load_env_levels();
    return true;
}();

constexpr int hardware_initialization_failed = 5;
constexpr int global_thread_pool_size = 8;
constexpr int housekeeping_delay_ms = 5000;

}  // namespace

int runRenderer(int& argc, char** argv, const std::function<void(RendererApplication&)>& beforeEventLoop)
{
    if (argc > 1) {
        const auto options = parse_command_line(argc, argv);
        // Wins when both report options are given; the tracer list is then not printed.
        if (options.version) {
            std::fputs(version_report().c_str(), stdout);
            return 0;
        }
        if (options.list_extended_tracers) {
            std::fputs(tracer_list().c_str(), stdout);
            return 0;
        }
        if (options.verbose) {
            spdlog::set_level(spdlog::level::trace);
        }
    }

    vq::stm32mp1::kill_splash_screen();
    if (!vq::stm32mp1::initialize_hardware()) {
        spdlog::critical("hardware initialization failed");
        std::exit(hardware_initialization_failed);
    }
    spdlog::info("main: hardware initialized");
    if (traceLogLevelRequested()) {
        spdlog::set_level(spdlog::level::trace);
    }

    this_thread_is_main = true;
    global_thread_pool().setMaxThreadCount(global_thread_pool_size);
    // Declared before the application, so it is destroyed after it and is still in place during
    // the application's teardown.
    const vq::crash::exception_handler crashHandler(vq::stm32mp1::crashlogs_path());

    const auto flags = vq::stm32mp1::check_firmware_versions();
    spdlog::info("main: versions checked (Lumeros {}; updates needed: coprocessor firmware {}, boot image {})",
                 version_or(vq::stm32mp1::cached_lumeros_version(), "unknown"), flags.coprocessor, flags.boot_image);
    startup_future startup = chooseStartPath(flags);

    installQtMessageHandler();
    // Qt's eglfs platform reads these while the application object is being built, so they must be
    // set first.
    qputenv("QT_QPA_EGLFS_ALWAYS_SET_MODE", "1");
    qputenv("QT_QPA_EGLFS_KMS_ATOMIC", "1");
    qputenv("QT_QPA_EGLFS_HIDECURSOR", "1");

    int result = 0;
    {
        RendererApplication application(std::move(startup), argc, argv);
        // Fires from the event loop after about five seconds. With the application as context, the
        // call is dropped if that object is destroyed first.
        QTimer::singleShot(housekeeping_delay_ms, Qt::VeryCoarseTimer, &application, housekeepingTimeout);
        if (beforeEventLoop) {
            beforeEventLoop(application);
        }
        result = QCoreApplication::exec();
    }
    spdlog::info("main: event loop ended with {}", result);
    return result;
}

}  // namespace vq::odr::renderer
