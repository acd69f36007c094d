#pragma once

#include "models/instance/instance_client_state_data.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The status line of the host instance that has the focus: track, preset,
// status message, tempo, active key switch and whether the browser can be
// used, from the latest record the host sent. A new key switch arrives
// unhandled; QML marks it handled once it has shown it. GUI thread.
namespace vq::odr::renderer {

class InstanceClientStateModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int trackNumber READ trackNumber NOTIFY trackNumberChanged FINAL)
    Q_PROPERTY(QString trackName READ trackName NOTIFY trackNameChanged FINAL)
    Q_PROPERTY(QString presetName READ presetName NOTIFY presetNameChanged FINAL)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged FINAL)
    Q_PROPERTY(QString bpm READ bpm NOTIFY bpmChanged FINAL)
    Q_PROPERTY(QString keyswitch READ keyswitch NOTIFY keyswitchChanged FINAL)
    Q_PROPERTY(bool browserAvailable READ browserAvailable NOTIFY browserAvailableChanged FINAL)
    Q_PROPERTY(bool keyswitchHandled READ keyswitchHandled WRITE setKeyswitchHandled NOTIFY
                   keyswitchHandledChanged FINAL)

public:
    explicit InstanceClientStateModel(QObject* parent = nullptr);

    // Announces each shown field that differs from the record before.
    void setState(::vq::odr::pmx::instance::host_owned_instance_client_state_data state);
    void setKeyswitchHandled(bool handled);

    // -1 when the host sent none.
    int trackNumber() const;
    QString trackName() const;
    QString presetName() const;
    QString statusMessage() const;
    // "98.50 BPM", empty without a tempo.
    QString bpm() const;
    QString keyswitch() const;
    bool browserAvailable() const { return state_.browser_enabled; }
    bool keyswitchHandled() const { return keyswitchHandled_; }
    const ::vq::odr::pmx::instance::host_owned_instance_client_state_data& state() const { return state_; }

signals:
    void trackNumberChanged();
    void trackNameChanged();
    void presetNameChanged();
    void statusMessageChanged();
    void bpmChanged();
    void keyswitchChanged();
    void keyswitchHandledChanged();
    void browserAvailableChanged();

private:
    ::vq::odr::pmx::instance::host_owned_instance_client_state_data state_;
    bool keyswitchHandled_ = true;
};

}  // namespace vq::odr::renderer
