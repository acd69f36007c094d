#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// One key zone of the edited template: whether it is disabled and its lower
// and upper keys as note names. GUI thread.
namespace vq::odr::renderer {

class KeyzoneAssignment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY isDisabledChanged FINAL)
    Q_PROPERTY(QString lowerKeyString READ lowerKeyString NOTIFY lowerKeyChanged FINAL)
    Q_PROPERTY(QString upperKeyString READ upperKeyString NOTIFY upperKeyChanged FINAL)

public:
    explicit KeyzoneAssignment(QObject* parent = nullptr) : QObject(parent) {}

    bool isDisabled() const { return disabled_; }
    QString lowerKeyString() const { return lowerKey_; }
    QString upperKeyString() const { return upperKey_; }

    // The zone and its lowest key; each property announces its own change.
    void setAssignment(const midi_mappings::midi_template_keyzone& zone, std::uint8_t lowestKey);
    void setDisabled(bool disabled);
    void setLowerKeyString(const QString& key);
    void setUpperKeyString(const QString& key);

signals:
    void isDisabledChanged();
    void lowerKeyChanged();
    void upperKeyChanged();
    void velocityCurveListChanged();

private:
    bool disabled_ = false;
    QString lowerKey_;
    QString upperKey_;
};

}  // namespace vq::odr::renderer
