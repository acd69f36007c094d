// TAMK3Updater: brings the firmware of a Tamsor K MK3 up to date over USB.

#include "app/updater_startup.hpp"
#include "logic/tamk3_upgrade_logic.hpp"

#include <QGuiApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const auto logic = std::make_unique<VQ::TAMK3UpdaterUpgradeLogic>();
    return VQ::runUpdater(*logic);
}
