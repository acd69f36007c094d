#include "qml/testing/qml_fixture.hpp"

#include "app/testing/screen_probes.hpp"
#include "app/testing/still_frames.hpp"
#include "qml/module/tarn_core.hpp"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace vq::odr::renderer::testing {
namespace {

// Made on first use and left for the process's end: destroyed among the
// static objects, it would reach Qt's thread storage after it has gone.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[5] = "test";
    static char* argv[2] = {name, nullptr};
    static auto* instance = new QGuiApplication(argc, argv);
    return *instance;
}

}  // namespace

qml_fixture::qml_fixture() : engine_((application(), std::make_unique<QQmlEngine>()))
{
    registerTarnCoreTypes();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_->setOutputWarningsToStandardError(false);
    QObject::connect(engine_.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list) {
            warnings << warning.toString();
        }
    });
}

void qml_fixture::TearDown()
{
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

std::unique_ptr<QObject> qml_fixture::create(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(engine_.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml_fixture/Test.qml")));
    if (!component.isReady()) {
        error = component.errorString().toStdString();
        return nullptr;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    error = component.errorString().toStdString();
    return object;
}

void qml_fixture::wait(int ms)
{
    QTest::qWait(ms);
}

QImage grab_item(QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        return {};
    }
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(static_cast<int>(item->width()), static_cast<int>(item->height()));
    item->setParentItem(window.contentItem());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        item->setParentItem(nullptr);
        return {};
    }
    QImage image = grab_at_rest(window, object->objectName().isEmpty() ? "the item" : object->objectName().toStdString());
    item->setParentItem(nullptr);
    return image;
}

QImage grab_kept(QObject* item, const std::string& folder, const std::string& name)
{
    QImage image = grab_item(item);
    if (image.isNull()) {
        ADD_FAILURE() << name << ": not shown";
        return image;
    }
    keep_png(image, folder, name);
    return image;
}

}  // namespace vq::odr::renderer::testing

// Left to LeakSanitizer: fontconfig keeps the patterns of the application
// fonts past the end; Qt Quick 6.4 keeps the textures of Image items in its
// render context; on X11 Qt's D-Bus connection leaves a read buffer of
// libdbus. (Full allocation stacks would name more frames, but their slow
// unwinding deadlocks against the GL driver's code generator.)
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QSGRenderContext::textureForFactory\n"
           "leak:QQuickImage::updatePaintNode\n"
           "leak:libdbus-1.so\n";
}
