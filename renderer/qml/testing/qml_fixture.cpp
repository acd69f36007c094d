#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/tarn_core.hpp"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace vq::odr::renderer::testing {

qml_fixture::qml_fixture() : engine_(std::make_unique<QQmlEngine>())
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
    QImage image = window.grabWindow();
    item->setParentItem(nullptr);
    return image;
}

}  // namespace vq::odr::renderer::testing
