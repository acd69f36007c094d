#pragma once

#include "display/cropper/qml_string_cropper.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/factory_test/factory_test_model.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The classes of TarnCore built in libraries of their own (the start-up
// reads the device information, the control commands drive the factory
// test, the display bridge crops names), registered with the others.
namespace vq::odr::renderer {

struct DeviceInfoModelForeign {
    Q_GADGET
    QML_FOREIGN(DeviceInfoModel)
    QML_NAMED_ELEMENT(DeviceInfoModel)
    QML_UNCREATABLE("created from c++")
};

struct FactoryTestModelForeign {
    Q_GADGET
    QML_FOREIGN(FactoryTestModel)
    QML_NAMED_ELEMENT(FactoryTestModel)
    QML_UNCREATABLE("created from c++")
};

// One per engine, which makes it on first use and owns it.
struct StringCropperForeign {
    Q_GADGET
    QML_FOREIGN(QMLStringCropper)
    QML_NAMED_ELEMENT(StringCropper)
    QML_SINGLETON
};

}  // namespace vq::odr::renderer
