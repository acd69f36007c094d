#pragma once

#include "app/updater_controller.hpp"

#include <QQmlApplicationEngine>
#include <QUrl>

#include <string>

namespace VQ {

// The window's main QML file.
inline constexpr char kUpdaterMainQml[] = "qrc:/com/varquist/DeviceUpdater/resources/qml/main.qml";

// What main passes to the controller.
struct UpdaterStartupValues {
    static constexpr char deviceName[] = "TAMSOR K MK3";
    static constexpr char applicationName[] = "TAMK3 Updater";
    static constexpr char applicationTitle[] = "TAMSOR K MK3 UPDATER";
    static char const* const copyright;
    static std::string programVersion();  // the project's, as --version prints it
};

// Prepares the engine and loads the window: registers the window's module and
// UpdaterController (for its Page values, under "VQ.DeviceUpdater" 1.0),
// makes the controller the context property "controller", and ends the event
// loop with -1 when no object is created for `mainQml`.
void loadUpdaterWindow(QQmlApplicationEngine& engine, UpdaterController& controller, QUrl const& mainQml);

// Everything of main between the application with its update logic and the
// end: the controller, the engine and window, the event loop, and at its end
// the close request to the logic. Returns the event loop's result.
int runUpdater(UpdaterUpgradeLogic& logic, QUrl const& mainQml = QUrl(QString::fromLatin1(kUpdaterMainQml)));

}  // namespace VQ
