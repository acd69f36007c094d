#include "app/application/renderer_application.hpp"
#include "app/main/renderer_main.hpp"
#include "app/standin/firmware_board.hpp"
#include "app/standin/main_screen_screenshot.hpp"
#include "app/standin/phrase_player.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/standin/termination_signals.hpp"
#include "base/os/testing/board_environment.hpp"

#include <QGuiApplication>
#include <QtPlugin>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// vq-tarn-standin: the renderer as on the device, but on the board stand-in:
// a temporary board root with the recording system calls and fake board
// programs, the model's GPIO lines, and the coprocessor simulated on the
// rpmsg bus, all inside this process. Without a display Qt draws offscreen.
// SIGTERM and Ctrl-C end it cleanly with exit code 0. With VQ_STANDIN_PHRASE
// naming a phrase file, the coprocessor simulator plays it once the renderer
// runs (app/standin/phrase_player.hpp). With VQ_STANDIN_BOARD_ROOT naming a
// folder, that folder is the board root and is kept after the run: the next
// run on it finds the settings and other files this one left. With
// VQ_STANDIN_SCREENSHOT naming a file, the main screen is written to it as a
// PNG once shown (app/standin/main_screen_screenshot.hpp). With
// VQ_STANDIN_COPROCESSOR=firmware the coprocessor is the firmware's host
// build (K61) on a thread of its own in place of the simulator
// (app/standin/firmware_board.hpp); phrases need the simulator. Qt's caches
// are kept below the board root (/var/cache).
namespace {

constexpr int bad_environment = 2;
constexpr int firmware_boot_failed = 1;

enum class coprocessor_kind { simulator, firmware };

// The coprocessor of VQ_STANDIN_COPROCESSOR: the simulator when unset, empty
// or "simulator", the firmware for "firmware"; none for anything else (logged).
std::optional<coprocessor_kind> coprocessor()
{
    const char* name = std::getenv("VQ_STANDIN_COPROCESSOR");
    if (name == nullptr || *name == '\0' || std::string_view(name) == "simulator") {
        return coprocessor_kind::simulator;
    }
    if (std::string_view(name) == "firmware") {
        return coprocessor_kind::firmware;
    }
    spdlog::error("vq-tarn-standin: VQ_STANDIN_COPROCESSOR is \"{}\"; it is \"simulator\" or \"firmware\"", name);
    return std::nullopt;
}

// The board root of VQ_STANDIN_BOARD_ROOT, else a temporary one.
vq::os::testing::board_environment make_board()
{
    const char* root = std::getenv("VQ_STANDIN_BOARD_ROOT");
    if (root == nullptr || *root == '\0') {
        return vq::os::testing::board_environment();
    }
    return vq::os::testing::board_environment(root);
}

// Where the program runs and how to end it, once it has started.
void announce(const vq::os::testing::board_environment& board)
{
    const QString platform = QGuiApplication::platformName();
    const std::string screen =
        platform == "offscreen" ? "offscreen" : "in a window (" + platform.toStdString() + ")";
    spdlog::info("vq-tarn-standin: running on the board stand-in (board root {}), screen {}; stop with Ctrl-C",
                 board.root().string(), screen);
}

// The phrase of VQ_STANDIN_PHRASE; none when unset or unreadable (logged).
std::optional<std::vector<vq::odr::renderer::standin::phrase_step>> phrase()
{
    const char* path = std::getenv("VQ_STANDIN_PHRASE");
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    std::ifstream file(path);
    if (!file) {
        spdlog::error("vq-tarn-standin: cannot read the phrase file {}", path);
        return std::nullopt;
    }
    auto parsed = vq::odr::renderer::standin::parse_phrase(file);
    if (const auto* error = std::get_if<vq::odr::renderer::standin::phrase_error>(&parsed)) {
        spdlog::error("vq-tarn-standin: {}:{}: {}", path, error->line, error->reason);
        return std::nullopt;
    }
    return std::get<0>(std::move(parsed));
}

}  // namespace

// The plugin of the QML module TarnCore, linked in statically.
Q_IMPORT_PLUGIN(TarnCorePlugin)

int main(int argc, char** argv)
{
    const auto kind = coprocessor();
    if (!kind) {
        return bad_environment;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_QUICK_BACKEND", "software", 0);
    }
    // Static, so that a temporary board root is also removed when the
    // start-up ends the process with exit() (help, a command-line error).
    static vq::os::testing::board_environment board = make_board();
    // Qt's QML and shader caches and Mesa's go below the board root, never
    // to the home folder of whoever runs the stand-in.
    ::setenv("XDG_CACHE_HOME", (board.root() / "var/cache").c_str(), 1);
    // Nothing reads the records here; kept, they would grow with every write.
    board.calls().keep_records(false);
    vq::odr::renderer::standin::write_board_files();
    static std::optional<vq::odr::renderer::standin::simulated_board> simulatedBoard;
    static std::optional<vq::odr::renderer::standin::firmware_board> firmwareBoard;
    if (*kind == coprocessor_kind::firmware) {
        firmwareBoard.emplace();
        if (!firmwareBoard->booted()) {
            spdlog::critical("vq-tarn-standin: the coprocessor firmware did not boot");
            return firmware_boot_failed;
        }
        spdlog::info("vq-tarn-standin: the coprocessor is the firmware's host build (K61), booted");
    } else {
        simulatedBoard.emplace();
    }
    vq::odr::renderer::standin::termination_signals termination;
    std::unique_ptr<vq::odr::renderer::standin::phrase_player> player;
    return vq::odr::renderer::runRenderer(
        argc, argv, [&](vq::odr::renderer::RendererApplication& application) {
            termination.quitOn(application);
            announce(board);
            vq::odr::renderer::standin::main_screen_screenshot::startFromEnvironment(&application);
            if (auto steps = phrase(); steps && firmwareBoard) {
                spdlog::error("vq-tarn-standin: phrases play from the coprocessor simulator; none plays on the firmware");
            } else if (steps) {
                player = std::make_unique<vq::odr::renderer::standin::phrase_player>(
                    std::move(*steps), simulatedBoard->coprocessor(), application.fluxplayEngineModel(),
                    [&application](std::function<void()> job) { application.dispatchOnEventThread(std::move(job)); },
                    [&application](const std::string& file, std::function<void()> taken) {
                        vq::odr::renderer::standin::main_screen_screenshot::take(
                            &application, QString::fromLocal8Bit(file.c_str()), std::move(taken));
                    });
                // It stops before the application goes.
                QObject::connect(&application, &QCoreApplication::aboutToQuit, [&player] { player.reset(); });
            }
        });
}
