#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string_view>

namespace vq::odr::renderer {

// The versions, model and serial of the device, the connected agent's version
// and whether a USB host is connected. Made once at start and shared; GUI thread.
class DeviceInfoModel : public QObject {
    Q_OBJECT
    // The QML type of TarnCore 1.0, made by the program only (registered with
    // the module's types).
    Q_CLASSINFO("QML.Element", "DeviceInfoModel")
    Q_CLASSINFO("QML.Creatable", "false")
    Q_CLASSINFO("QML.UncreatableReason", "created from c++")
    Q_PROPERTY(QString softwareVersion READ softwareVersion CONSTANT)
    Q_PROPERTY(QString osVersion READ osVersion CONSTANT)
    Q_PROPERTY(QString firmwareVersion READ firmwareVersion CONSTANT)
    Q_PROPERTY(QString agentVersion READ agentVersion NOTIFY agentVersionChanged)
    Q_PROPERTY(QString hardwareModel READ hardwareModel CONSTANT)
    Q_PROPERTY(QString hardwareSerial READ hardwareSerial CONSTANT)
    Q_PROPERTY(QStringList hardwareSerialComponents READ hardwareSerialComponents CONSTANT)
    Q_PROPERTY(bool isUSBHostConnected READ isUSBHostConnected NOTIFY isUSBHostConnectedChanged)

public:
    // The texts are UTF-8.
    DeviceInfoModel(std::string_view softwareVersion, std::string_view osVersion, std::string_view firmwareVersion,
                    std::string_view hardwareModel, std::string_view hardwareSerial, QObject* parent = nullptr);

    QString softwareVersion() const { return softwareVersion_; }
    QString osVersion() const { return osVersion_; }
    QString firmwareVersion() const { return firmwareVersion_; }
    QString agentVersion() const { return agentVersion_; }
    QString hardwareModel() const { return hardwareModel_; }
    QString hardwareSerial() const { return hardwareSerial_; }
    // The serial split at every "-", empty parts kept.
    QStringList hardwareSerialComponents() const;
    bool isUSBHostConnected() const { return usbHostConnected_; }

    // Emits agentVersionChanged every time, also for the same text.
    void setAgentVersion(std::string_view version);
    void setUSBHostConnected(bool connected);

signals:
    void agentVersionChanged();
    void isUSBHostConnectedChanged();

private:
    const QString softwareVersion_;
    const QString osVersion_;
    const QString firmwareVersion_;
    const QString hardwareModel_;
    const QString hardwareSerial_;
    QString agentVersion_;
    bool usbHostConnected_ = false;
};

}  // namespace vq::odr::renderer
