#include "app/updater_startup.hpp"

#include "toolcli/family_options.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlContext>
#include <QtQml>

#if !defined(VQ_UPDATER_COPYRIGHT) || !defined(VQ_UPDATER_KNOWLEDGE_BASE_URL) || !defined(VQ_UPDATER_HOME_PAGE_URL)
#error "VQ_UPDATER_COPYRIGHT, VQ_UPDATER_KNOWLEDGE_BASE_URL and VQ_UPDATER_HOME_PAGE_URL must be set by the build"
#endif

// Generated with the window's QML module: registers the module DeviceUpdater.
void qml_register_types_DeviceUpdater();

namespace VQ {

char const* const UpdaterStartupValues::copyright = VQ_UPDATER_COPYRIGHT;

std::string UpdaterStartupValues::programVersion()
{
    return std::string(toolcli::projectVersion());
}

void loadUpdaterWindow(QQmlApplicationEngine& engine, UpdaterController& controller, QUrl const& mainQml)
{
    qml_register_types_DeviceUpdater();
    qmlRegisterUncreatableType<UpdaterController>("VQ.DeviceUpdater", 1, 0, "UpdaterController",
                                                  QStringLiteral("Enums only"));
    engine.rootContext()->setContextProperty(QStringLiteral("controller"), &controller);
    engine.rootContext()->setContextProperty(QStringLiteral("knowledgeBaseUrl"),
                                             QStringLiteral(VQ_UPDATER_KNOWLEDGE_BASE_URL));
    engine.rootContext()->setContextProperty(QStringLiteral("homePageUrl"), QStringLiteral(VQ_UPDATER_HOME_PAGE_URL));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, QCoreApplication::instance(),
        [mainQml](QObject* object, QUrl const& url) {
            if (!object && url == mainQml)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine.load(mainQml);
}

int runUpdater(UpdaterUpgradeLogic& logic, QUrl const& mainQml)
{
    UpdaterController controller(logic, UpdaterStartupValues::deviceName, UpdaterStartupValues::applicationName,
                                 UpdaterStartupValues::applicationTitle, UpdaterStartupValues::copyright,
                                 UpdaterStartupValues::programVersion());
    // Declared after the controller: it goes first.
    QQmlApplicationEngine engine;
    loadUpdaterWindow(engine, controller, mainQml);
    const int result = QGuiApplication::exec();
    // No worker writes the controller's result after this.
    logic.applicationCloseRequest();
    return result;
}

}  // namespace VQ
