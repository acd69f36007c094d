#pragma once

#include <QQmlEngineExtensionPlugin>

// The plugin of the module TarnCore named by its qmldir, linked into the
// program and imported statically: the engine finds the module's types
// through it. It has no behaviour of its own. Named by the qmldir, it lives
// in the global namespace.
class TarnCorePlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit TarnCorePlugin(QObject* parent = nullptr);
};
