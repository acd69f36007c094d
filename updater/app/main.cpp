// TAMK3Updater: brings the firmware of a Tamsor K MK3 up to date over USB.

#include "app/display_check.hpp"
#include "app/updater_startup.hpp"
#include "logic/tamk3_upgrade_logic.hpp"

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
    QGuiApplication application(argc, argv);
    const auto logic = std::make_unique<VQ::TAMK3UpdaterUpgradeLogic>();
    return VQ::runUpdater(*logic);
}
