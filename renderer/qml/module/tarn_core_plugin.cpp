#include "qml/module/tarn_core_plugin.hpp"

// Generated with the module's type registrations.
void qml_register_types_TarnCore();

TarnCorePlugin::TarnCorePlugin(QObject* parent) : QQmlEngineExtensionPlugin(parent)
{
    // Keeps the registration function linked in with the plugin.
    volatile auto registration = &qml_register_types_TarnCore;
    (void)registration;
}
