#pragma once

#include "display/assets/async_asset_provider.hpp"
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/factory_test/factory_test_model.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QString>

#include <memory>

// Puts the screen on the display: owns the QML engine and the display model
// and loads one of the two root QML files from the program's resources, the
// coprocessor-update screen while updates run and the main screen otherwise.
// GUI thread only.
namespace vq::odr::renderer {

class DisplayRenderer : public QObject {
public:
    static constexpr const char* main_qml_file = "qrc:///qt/qml/TarnCore/resources/qt/mainEmbedded.qml";
    static constexpr const char* coprocessor_update_qml_file =
        "qrc:///qt/qml/TarnCore/resources/qt/mainCoproUpdate.qml";

    // Builds the engine and the display model and registers the image
    // provider "vq_asset", whose asset cache starts reading its folder;
    // loads no QML file.
    explicit DisplayRenderer(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);
    // Deletes the root windows before the model and the engine go.
    ~DisplayRenderer() override;

    DisplayRenderer(const DisplayRenderer&) = delete;
    DisplayRenderer& operator=(const DisplayRenderer&) = delete;

    DeviceDisplayModel& deviceDisplayModel() { return model_; }
    // The factory test page's colour and self-test result.
    FactoryTestModel& factoryTest() { return factoryTest_; }
    // The engine that shows the screen; its root context offers
    // `globalViewState` and `factoryTestModel`.
    QQmlApplicationEngine& engine() { return engine_; }

    // The asset cache of the image provider; null once the engine has
    // deleted the provider.
    AssetCache* assetCache() { return assetProvider_.data(); }

    // Closes the shown root window (deleted on the next event-loop turn),
    // clears the component cache and loads the main file.
    void reloadQml();
    // Loads the coprocessor-update screen.
    void loadCoprocessorUpdateQml();
    // Makes the main screen tell the user that the last firmware update failed.
    void showFirmwareUpdateFailed();

private:
    void load(const char* file);

    FactoryTestModel factoryTest_;
    QQmlApplicationEngine engine_;
    DeviceDisplayModel model_;
    QPointer<AsyncAssetProvider> assetProvider_;
    QList<QPointer<QObject>> rootObjects_;
};

}  // namespace vq::odr::renderer
