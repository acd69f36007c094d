#pragma once

#include "app/updater_startup.hpp"
#include "fake_upgrade_logic.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace VQ::Testing {

// One application for the whole test program, made before the first test
// and destroyed after the last: an application made again for each test
// leaves Qt Quick's type data of the one before behind.
class UpdaterApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "updater";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

inline ::testing::Environment* const updaterApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new UpdaterApplicationEnvironment);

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
