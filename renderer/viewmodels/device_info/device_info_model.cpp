/*
 * Converts the device's UTF-8 texts to QString once at construction, then lets only the agent
 * version and the USB host state change, each with its own signal.
 */
#include "viewmodels/device_info/device_info_model.hpp"

#include "viewmodels/utf8_text.hpp"

namespace vq::odr::renderer {

DeviceInfoModel::DeviceInfoModel(std::string_view softwareVersion, std::string_view osVersion,
                                 std::string_view firmwareVersion, std::string_view hardwareModel,
                                 std::string_view hardwareSerial, QObject* parent)
    : QObject(parent),
      softwareVersion_(from_utf8(softwareVersion)),
      osVersion_(from_utf8(osVersion)),
      firmwareVersion_(from_utf8(firmwareVersion)),
      hardwareModel_(from_utf8(hardwareModel)),
      hardwareSerial_(from_utf8(hardwareSerial))
{
}

QStringList DeviceInfoModel::hardwareSerialComponents() const
{
    // Empty parts keep the positions stable: "AB--CD-" gives "AB", "", "CD", "". An empty serial
    // gives one empty part.
    return hardwareSerial_.split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

void DeviceInfoModel::setAgentVersion(std::string_view version)
{
    agentVersion_ = from_utf8(version);
    emit agentVersionChanged();
}

void DeviceInfoModel::setUSBHostConnected(bool connected)
{
    // A repeated state stays silent, unlike setAgentVersion.
    if (usbHostConnected_ == connected) {
        return;
    }
    usbHostConnected_ = connected;
    emit isUSBHostConnectedChanged();
}

}  // namespace vq::odr::renderer
