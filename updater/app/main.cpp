// TAMK3Updater: brings the firmware of a Tamsor K MK3 up to date over USB.

#include "app/display_check.hpp"
#include "app/updater_startup.hpp"
#include "logic/tamk3_upgrade_logic.hpp"

#ifdef VQ_KESTREL2_IOKIT_LAYER
#include "macos/system_log.hpp"
#endif

#include <QGuiApplication>

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>

int main(int argc, char* argv[])
{
    // Without a display Qt would abort in the application's constructor.
    if (!VQ::displayAvailable({argv, static_cast<std::size_t>(argc)}, std::getenv)) {
        std::cerr << VQ::kNoDisplayMessage << '\n';
        return -1;
    }
#ifdef VQ_KESTREL2_IOKIT_LAYER
    // Device traces that no stream takes go to the system log.
    VQ::Kestrel2::MacOS::routeUnsentTracesToSystemLog(VQ::Kestrel2::MacOS::systemPlatform());
#endif
    QGuiApplication application(argc, argv);
    const auto logic = std::make_unique<VQ::TAMK3UpdaterUpgradeLogic>();
    return VQ::runUpdater(*logic);
}
