#include "qml/screen/display_renderer.hpp"

#include "display/cropper/qml_string_cropper.hpp"
#include "viewmodels/tarn_core.hpp"

#include <QQmlContext>
#include <QQuickWindow>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr const char* update_failed_property = "firmwareUpdateFailed";
constexpr const char* global_view_state_property = "globalViewState";
constexpr const char* factory_test_property = "factoryTestModel";

}  // namespace

DisplayRenderer::DisplayRenderer(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : QObject(parent), model_(std::move(deviceInfo))
{
    registerTarnCoreTypes();
    registerStringCropper();
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine owns the provider and deletes it with itself.
    assetProvider_ = new AsyncAssetProvider();
    engine_.addImageProvider(QString::fromLatin1(AsyncAssetProvider::provider_id), assetProvider_.data());
    engine_.rootContext()->setContextProperty(update_failed_property, false);
    engine_.rootContext()->setContextProperty(global_view_state_property, model_.globalViewState());
    static const int factoryTestType = qmlRegisterUncreatableType<FactoryTestModel>(
        "TarnCore", 1, 0, "FactoryTestModel", QStringLiteral("created from c++"));
    (void)factoryTestType;
    engine_.rootContext()->setContextProperty(factory_test_property, &factoryTest_);
    connect(&engine_, &QQmlApplicationEngine::objectCreated, this, [this](QObject* object, const QUrl& url) {
        if (object == nullptr) {
            spdlog::error("DisplayRenderer: {} could not be created", url.toString().toStdString());
            return;
        }
        rootObjects_.append(QPointer<QObject>(object));
    });
}

DisplayRenderer::~DisplayRenderer()
{
    for (const auto& object : std::as_const(rootObjects_)) {
        delete object.data();
    }
    rootObjects_.clear();
}

void DisplayRenderer::reloadQml()
{
    const auto roots = engine_.rootObjects();
    if (!roots.isEmpty()) {
        if (auto* window = qobject_cast<QQuickWindow*>(roots.first())) {
            window->close();
            window->deleteLater();
        }
    }
    engine_.clearComponentCache();
    load(main_qml_file);
}

void DisplayRenderer::loadCoprocessorUpdateQml()
{
    load(coprocessor_update_qml_file);
}

void DisplayRenderer::showFirmwareUpdateFailed()
{
    engine_.rootContext()->setContextProperty(update_failed_property, true);
}

void DisplayRenderer::load(const char* file)
{
    spdlog::info("DisplayRenderer: loading {}", file);
    engine_.load(QString::fromUtf8(file));
}

}  // namespace vq::odr::renderer
