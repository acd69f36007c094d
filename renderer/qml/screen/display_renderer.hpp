#pragma once

#include "display/assets/async_asset_provider.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qml/screen/renderer_interface.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QString>

#include <memory>

// Puts the screen on the display: owns the QML engine and the display model
// and loads one of the two root QML files from the program's resources, the
// coprocessor-update screen while updates run and the main screen otherwise.
// The main screen receives the renderer interface as its property "tarn".
// GUI thread only.
namespace vq::odr::renderer {

class DisplayRenderer : public QObject {
    Q_OBJECT

public:
    static constexpr const char* main_qml_file = "qrc:///qt/qml/TarnCore/resources/qt/mainEmbedded.qml";
    static constexpr const char* coprocessor_update_qml_file =
        "qrc:///qt/qml/TarnCore/resources/qt/mainCoproUpdate.qml";

    // Builds the engine, the display model and the renderer interface and
    // registers the image provider "vq_asset", whose asset cache starts
    // reading its folder; loads no QML file.
    explicit DisplayRenderer(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);
    // Ends the screen (see endScreen) before the model and the engine go.
    ~DisplayRenderer() override;

    DisplayRenderer(const DisplayRenderer&) = delete;
    DisplayRenderer& operator=(const DisplayRenderer&) = delete;

    DeviceDisplayModel& deviceDisplayModel() { return model_; }
    // What the main screen receives as "tarn".
    RendererInterface& rendererInterface() { return *rendererInterface_; }
    // The engine that shows the screen.
    QQmlApplicationEngine& engine() { return engine_; }

    // The asset cache of the image provider; null once the engine has
    // deleted the provider.
    AssetCache* assetCache() { return assetProvider_.data(); }

    // Loads the coprocessor-update screen; no "tarn".
    void loadCoprocessorUpdateQml();
    // Deletes every root window, also one whose deletion is pending, and with
    // them the screen's animations and timers; then delivers the calls queued
    // on this thread, where Qt Quick's animation timer takes the stop it
    // queues once its last animation is gone. A timer still running when the
    // Qt application object ends is deleted with it yet stays registered with
    // Qt's unified timer, which the next application object of the process
    // then calls. Nothing once no root window is left.
    void endScreen();

public slots:
    // Closes every root window shown (deleted on the next event-loop turn),
    // clears the component cache and loads the main file anew. Also from
    // QML: tarn.app.reloadQml().
    void reloadQml();
    // Ends the event loop; nothing before it runs.
    void quit();

protected:
    // "tarn" for the next root object.
    virtual void applyInitialProperties();
    virtual QString mainQmlFile() const;

private:
    void load(const QString& file);

    QQmlApplicationEngine engine_;
    QPointer<AsyncAssetProvider> assetProvider_;
    DeviceDisplayModel model_;
    RendererInterface* rendererInterface_ = nullptr;
    QList<QPointer<QObject>> rootObjects_;
};

}  // namespace vq::odr::renderer
