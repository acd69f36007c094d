#include "app/application/renderer_application.hpp"
#include "app/main/renderer_main.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/standin/termination_signals.hpp"
#include "base/os/testing/board_environment.hpp"

#include <QGuiApplication>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>

// vq-tarn-standin: the renderer as on the device, but on the board stand-in:
// a temporary board root with the recording system calls and fake board
// programs, the model's GPIO lines, and the coprocessor simulated on the
// rpmsg bus, all inside this process. Without a display Qt draws offscreen.
// SIGTERM and Ctrl-C end it cleanly with exit code 0.
namespace {

// Where the program runs and how to end it, once it has started.
void announce(const vq::os::testing::board_environment& board)
{
    const QString platform = QGuiApplication::platformName();
    const std::string screen =
        platform == "offscreen" ? "offscreen" : "in a window (" + platform.toStdString() + ")";
    spdlog::info("vq-tarn-standin: running on the board stand-in (board root {}), screen {}; stop with Ctrl-C",
                 board.root().string(), screen);
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QT_QUICK_BACKEND", "software", 0);
    }
    // Static, so that the board root is also removed when the start-up ends
    // the process with exit() (help, a command-line error).
    static vq::os::testing::board_environment board;
    vq::odr::renderer::standin::write_board_files();
    static vq::odr::renderer::standin::simulated_board simulatedBoard;
    vq::odr::renderer::standin::termination_signals termination;
    return vq::odr::renderer::runRenderer(
        argc, argv, [&](vq::odr::renderer::RendererApplication& application) {
            termination.quitOn(application);
            announce(board);
        });
}
