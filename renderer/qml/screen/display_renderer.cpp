/*
 * Connects the QML engine to the display model and replaces or ends the root windows. The
 * constructor registers the types, the image provider and the import path and fills the renderer
 * interface, all of which must precede the first load. Each root object the engine creates arrives
 * through objectCreated and is kept as a weak pointer in rootObjects_, the list that reloadQml and
 * endScreen walk.
 */
#include "qml/screen/display_renderer.hpp"

#include "qml/module/tarn_core.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

// Must match the name of the property that the main QML file declares.
constexpr const char* root_property = "tarn";

}  // namespace

DisplayRenderer::DisplayRenderer(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : QObject(parent), assetProvider_(new AsyncAssetProvider()), model_(std::move(deviceInfo))
{
    registerTarnCoreTypes();
    // The engine owns the provider and deletes it with itself.
    engine_.addImageProvider(QString::fromLatin1(AsyncAssetProvider::provider_id), assetProvider_.data());
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Serves both root files. A failed load arrives as a null object: it is logged and the list
    // stays as it was.
    connect(&engine_, &QQmlApplicationEngine::objectCreated, this, [this](QObject* object, const QUrl& url) {
        if (object == nullptr) {
            spdlog::error("DisplayRenderer: {} could not be created", url.toString().toStdString());
            return;
        }
        rootObjects_.append(QPointer<QObject>(object));
    });

    // A child of this object, so it is deleted in the QObject destructor, after the members and
    // thus after the engine that hands it to QML.
    rendererInterface_ = new RendererInterface(this);
    RendererInterface& tarn = *rendererInterface_;
    tarn.app = this;
    tarn.mixerModel = model_.mixerModel();
    tarn.pluginChain = model_.pluginChain();
    tarn.browserModel = model_.browserModel();
    tarn.parameterPageModel = model_.parameterPageModel();
    tarn.settings = model_.settings();
    tarn.notifications = model_.notifications();
    tarn.globalViewState = model_.globalViewState();
    tarn.activePage = static_cast<PageType>(model_.activePage());
    tarn.midiModel = model_.midiModel();
    tarn.factorytest = model_.factorytest();
    tarn.deviceInfo = model_.deviceInformation();
    tarn.instanceClientState = model_.instanceClientState();
    tarn.fluxplayModel = model_.fluxplayModel();
    tarn.tempoConfigModel = model_.tempoConfigModel();
    tarn.textInput = model_.textInput();
    tarn.keyboard = model_.keyboard();
    tarn.midiTemplateBrowser = model_.midiTemplateBrowser();
    tarn.midiTemplateEditor = model_.midiTemplateEditor();
    // Every announcement of the model, also of the same page.
    connect(&model_, &DeviceDisplayModel::activePageChanged, rendererInterface_, [this] {
        // Written before the signal, so that bindings read the new page. Assigning the member from
        // C++ emits nothing, hence the explicit emit.
        rendererInterface_->activePage = static_cast<PageType>(model_.activePage());
        emit rendererInterface_->activePageChanged();
    });
}

DisplayRenderer::~DisplayRenderer()
{
    // Members are destroyed in reverse order, model_ before engine_: a window still alive then
    // would outlast the view models its bindings read.
    endScreen();
}

void DisplayRenderer::endScreen()
{
    if (rootObjects_.isEmpty()) {
        return;
    }
    for (const auto& object : std::as_const(rootObjects_)) {
        // An entry whose object is already gone reads null, and deleting null does nothing.
        delete object.data();
    }
    rootObjects_.clear();
    // The stop of Qt Quick's animation timer queues the unified timer's,
    // which stops the timers it runs on the event dispatcher of this
    // application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Delivers calls that were queued during the first pass and are still waiting. Other kinds of
    // posted events are left in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void DisplayRenderer::reloadQml()
{
    // Every window still alive, also one whose deletion is already pending
    // (a second reload in the same event-loop turn): only the new one stays.
    for (const auto& object : std::as_const(rootObjects_)) {
        // The cast also skips entries that have become null and root objects that are not windows.
        if (auto* window = qobject_cast<QQuickWindow*>(object.data())) {
            window->close();
            // Not deleted at once, because the call may come from a handler of this very window,
            // which is still running.
            window->deleteLater();
        }
    }
    // Without this the engine would reuse the components it has already compiled.
    engine_.clearComponentCache();
    applyInitialProperties();
    load(mainQmlFile());
}

void DisplayRenderer::quit()
{
    QCoreApplication::quit();
}

void DisplayRenderer::loadCoprocessorUpdateQml()
{
    load(QString::fromLatin1(coprocessor_update_qml_file));
}

void DisplayRenderer::applyInitialProperties()
{
    // The engine applies these when it creates a root object, so they must be set before load. The
    // variant holds the pointer: a reloaded screen receives the same interface.
    engine_.setInitialProperties({{QString::fromLatin1(root_property), QVariant::fromValue(rendererInterface_)}});
}

QString DisplayRenderer::mainQmlFile() const
{
    return QString::fromLatin1(main_qml_file);
}

void DisplayRenderer::load(const QString& file)
{
    spdlog::info("DisplayRenderer: loading {}", file.toStdString());
    // Returns no result; success or failure shows in the objectCreated handler.
    engine_.load(file);
}

}  // namespace vq::odr::renderer
