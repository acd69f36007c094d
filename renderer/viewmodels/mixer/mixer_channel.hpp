#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// One channel strip of the mixer page: the meters with the peaks held for a
// second per side, volume and pan with their texts, the track's states,
// name, colour and type. Every setter announces only a real change. The
// peak-hold timers are members: they stop with the channel. GUI thread.
namespace vq::odr::renderer {

class MixerChannel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(float meterLeft READ meterLeft WRITE setMeterLeft NOTIFY metersChanged)
    Q_PROPERTY(float meterRight READ meterRight WRITE setMeterRight NOTIFY metersChanged)
    Q_PROPERTY(float peakLeft READ peakLeft WRITE setPeakLeft NOTIFY peakLeftChanged)
    Q_PROPERTY(float peakRight READ peakRight WRITE setPeakRight NOTIFY peakRightChanged)
    Q_PROPERTY(float pan READ pan WRITE setPan NOTIFY panChanged)
    Q_PROPERTY(float volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool arm READ arm WRITE setArm NOTIFY armChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool muteBySolo READ muteBySolo WRITE setMuteBySolo NOTIFY muteBySoloChanged)
    Q_PROPERTY(bool solo READ solo WRITE setSolo NOTIFY soloChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(Type type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString volumeLabel READ volumeLabel WRITE setVolumeLabel NOTIFY volumeLabelChanged)
    Q_PROPERTY(QString panLabel READ panLabel WRITE setPanLabel NOTIFY panLabelChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)

public:
    // Backed by int: a type number the screen does not know stays a valid
    // value (drawn as a channel) rather than an out-of-range enumerator.
    enum Type : int { Generic = 0, Audio = 1, Midi = 2, Group = 3, ReturnBus = 4, Master = 5, Empty = 6 };
    Q_ENUM(Type)

    // How long a peak stays after its last rise.
    static constexpr int peak_hold_ms = 1000;

    explicit MixerChannel(QObject* parent = nullptr);

    // A rise above a held peak holds it anew; the meters are announced once.
    void setMeter(float left, float right);
    // Both peaks to 0, their timers stopped.
    void resetPeaks();

    float meterLeft() const { return meterLeft_; }
    float meterRight() const { return meterRight_; }
    float peakLeft() const { return peakLeft_; }
    float peakRight() const { return peakRight_; }
    float pan() const { return pan_; }
    float volume() const { return volume_; }
    bool arm() const { return arm_; }
    bool mute() const { return mute_; }
    bool muteBySolo() const { return muteBySolo_; }
    bool solo() const { return solo_; }
    bool selected() const { return selected_; }
    QString name() const { return name_; }
    Type type() const { return type_; }
    QString volumeLabel() const { return volumeLabel_; }
    QString panLabel() const { return panLabel_; }
    QString color() const { return color_; }
    bool peakLeftHeld() const { return leftHold_.isActive(); }
    bool peakRightHeld() const { return rightHold_.isActive(); }

    void setMeterLeft(float value);
    void setMeterRight(float value);
    void setPeakLeft(float value);
    void setPeakRight(float value);
    void setPan(float value);
    void setVolume(float value);
    void setArm(bool value);
    void setMute(bool value);
    void setMuteBySolo(bool value);
    void setSolo(bool value);
    void setSelected(bool value);
    void setName(const QString& value);
    void setType(Type value);
    void setVolumeLabel(const QString& value);
    void setPanLabel(const QString& value);
    void setColor(const QString& value);

signals:
    void metersChanged();
    void peakLeftChanged();
    void peakRightChanged();
    void panChanged();
    void volumeChanged();
    void armChanged();
    void muteChanged();
    void muteBySoloChanged();
    void soloChanged();
    void selectedChanged();
    void nameChanged();
    void typeChanged();
    void volumeLabelChanged();
    void panLabelChanged();
    void colorChanged();

private:
    void releasePeakLeft();
    void releasePeakRight();

    float meterLeft_ = 0;
    float meterRight_ = 0;
    float peakLeft_ = 0;
    float peakRight_ = 0;
    float pan_ = 0;
    float volume_ = 0;
    bool arm_ = false;
    bool mute_ = false;
    bool muteBySolo_ = false;
    bool solo_ = false;
    bool selected_ = false;
    QString name_;
    Type type_ = Empty;
    QString volumeLabel_;
    QString panLabel_;
    QString color_;
    QTimer leftHold_;
    QTimer rightHold_;
};

}  // namespace vq::odr::renderer
