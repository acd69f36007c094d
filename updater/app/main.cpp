// TAMK3Updater: brings the firmware of a Tamsor K MK3 up to date over USB.

#include "app/display_check.hpp"
#include "app/updater_startup.hpp"
#include "logic/tamk3_upgrade_logic.hpp"
#include "toolcli/exit_codes.hpp"
#include "toolcli/family_options.hpp"
#include "toolcli/usage_error.hpp"

#ifdef VQ_KESTREL2_IOKIT_LAYER
#include "macos/system_log.hpp"
#endif

#include <QGuiApplication>

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

namespace {

constexpr char const* kHelp =
    "Usage: TAMK3Updater [--help | --version]\n"
    "Brings the firmware of a Tamsor K MK3 connected over USB up to date: the\n"
    "window finds the keyboard, switches it into DFU mode and writes the\n"
    "firmware image that the application bundle holds as\n"
    "Contents/Resources/payload (../Resources/payload from the program's folder).\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the program's version and exit\n";

}  // namespace

int main(int argc, char* argv[])
{
    // Answered without a window and without looking for the keyboard.
    if (toolcli::printVersionIfAsked(argc, argv, "TAMK3Updater", std::cout))
        return 0;
    if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kHelp;
        return 0;
    }
    // Without a display Qt would abort in the application's constructor; it
    // still reads its own options there, on a platform that needs none.
    const bool display = VQ::displayAvailable({argv, static_cast<std::size_t>(argc)}, std::getenv);
    if (!display)
        qputenv("QT_QPA_PLATFORM", VQ::kPlatformWithoutDisplay);
#ifdef VQ_KESTREL2_IOKIT_LAYER
    // Device traces that no stream takes go to the system log.
    VQ::Kestrel2::MacOS::routeUnsentTracesToSystemLog(VQ::Kestrel2::MacOS::systemPlatform());
#endif
    std::optional<VQ::PlatformStartGuard> starting(std::in_place,
                                                   display ? VQ::kDisplayUnreachableMessage : VQ::kNoDisplayMessage);
    QGuiApplication application(argc, argv);
    // Qt has taken its own options (-platform and the like) out of argv.
    if (argc > 1) {
        starting->dropHeldMessages();  // what was wrong is the one line
        const std::string_view word = argv[1];
        toolcli::reportUsageError(std::cerr,
                                  word.starts_with('-') ? toolcli::unknownOption(word) : toolcli::strayArgument(word));
        std::cout << kHelp;
        return toolcli::eExitUsage;
    }
    if (!display) {
        starting->dropHeldMessages();
        std::cerr << VQ::kNoDisplayMessage << '\n';
        return VQ::kNoDisplayExitCode;
    }
    starting.reset();
    const auto logic = std::make_unique<VQ::TAMK3UpdaterUpgradeLogic>();
    return VQ::runUpdater(*logic);
}
