#pragma once

#include "app/updater_startup.hpp"
#include "fake_upgrade_logic.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace VQ::Testing {

// The updater's window over a fake update logic, loaded as main loads it,
// drawn by Qt Quick's software renderer.
class UpdaterWindowTest : public ::testing::Test {
protected:
    UpdaterWindowTest() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Loads the window; init() runs as it completes.
    void load()
    {
        loadUpdaterWindow(engine, controller, QUrl(QString::fromLatin1(kUpdaterMainQml)));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QObject* object(char const* name) const
    {
        auto* found = window->findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QVariant property(char const* name, char const* propertyName) const
    {
        QObject* found = object(name);
        return found ? found->property(propertyName) : QVariant();
    }
    // The text of an item, or of the label inside a badge.
    QString text(char const* name) const { return property(name, "text").toString(); }
    bool visible(char const* name) const { return property(name, "visible").toBool(); }

    int argc = 1;
    char name[8] = "updater";
    char* argv[2] = {name, nullptr};
    QGuiApplication qt{argc, argv};
    FakeUpgradeLogic logic;
    UpdaterController controller{logic,
                                 UpdaterStartupValues::deviceName,
                                 UpdaterStartupValues::applicationName,
                                 UpdaterStartupValues::applicationTitle,
                                 UpdaterStartupValues::copyright,
                                 UpdaterStartupValues::programVersion()};
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

}  // namespace VQ::Testing
