#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fixture for the screen's QML components: a GUI application and an engine
// that imports the module TarnCore from the program's resources. Objects are
// made from inline QML; every warning the engine logs fails the test. One
// application serves every test of the program: Qt's animation timers
// outlive an application and would run on into the next one.
namespace vq::odr::renderer::testing {

class qml_fixture : public ::testing::Test {
protected:
    qml_fixture();
    void TearDown() override;

    // The object the QML makes, with the required properties given; null
    // (and `error` set) when it fails to load.
    std::unique_ptr<QObject> create(const QByteArray& qml, const QVariantMap& properties = {});
    // Runs the event loop for about `ms` milliseconds.
    static void wait(int ms);

    QQmlEngine& engine() { return *engine_; }

    std::string error;
    QStringList warnings;

private:
    std::unique_ptr<QQmlEngine> engine_;
};

// The item drawn in a window of its own size and grabbed in 32-bit RGB once
// at rest (a failure when it does not come to rest); a null image when the
// window could not be shown.
QImage grab_item(QObject* item);
// The same kept as <folder>/<name>.png; a null image and a failure of the
// test when it could not be shown.
QImage grab_kept(QObject* item, const std::string& folder, const std::string& name);

}  // namespace vq::odr::renderer::testing
