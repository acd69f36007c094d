#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// One key zone of the edited template: whether it is disabled, its lower
// and upper keys as note names, and what its encoder row shows: channel,
// transpose, velocity curve (its own or the template's), colour (its own or
// the template's) and priority. GUI thread.
namespace vq::odr::renderer {

class KeyzoneAssignment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool isDisabled READ isDisabled NOTIFY isDisabledChanged FINAL)
    Q_PROPERTY(QString lowerKeyString READ lowerKeyString NOTIFY lowerKeyChanged FINAL)
    Q_PROPERTY(QString upperKeyString READ upperKeyString NOTIFY upperKeyChanged FINAL)

public:
    // Blue, and the linear curve.
    static constexpr std::uint8_t defaultGlobalColor = 11;
    static constexpr std::uint8_t defaultGlobalVelocityCurve = 3;

    explicit KeyzoneAssignment(QObject* parent = nullptr);

    bool isDisabled() const { return disabled_; }
    QString lowerKeyString() const { return lowerKey_; }
    QString upperKeyString() const { return upperKey_; }
    int channel() const { return channel_; }
    int lowerKey() const { return lowerKeyNote_; }
    int upperKey() const { return upperKeyNote_; }
    int transpose() const { return transpose_; }
    // The template's curve followed by " (Global)", then the curves from
    // "Soft 3" to "Hard 3".
    QStringList velocityCurveList() const { return velocityCurves_; }
    // 0 for the template's curve, else the zone's curve + 1.
    int velocityMenuIndex() const;
    // 0 for the template's colour, else the zone's palette index + 1.
    int colorMenuIndex() const;
    // The name of the zone's colour code, else of the template's followed by
    // " (Global)".
    QString colorText() const;
    bool isPluginPriority() const
    {
        return priority_ == static_cast<std::uint8_t>(midi_mappings::keyzone_priority::plugin);
    }

    // The zone, with its lowest key in bits 0 to 7 of `packed`, the
    // template's colour (LED colour code) in bits 8 to 15 and the template's
    // velocity curve in bits 16 to 23. The disabled flag and the keys
    // announce their own changes; another template curve rebuilds the curve
    // list.
    void setData(const midi_mappings::midi_template_keyzone& zone, std::uint32_t packed);
    void setDisabled(bool disabled);
    void setLowerKeyString(const QString& key);
    void setUpperKeyString(const QString& key);

signals:
    void isDisabledChanged();
    void lowerKeyChanged();
    void upperKeyChanged();
    void velocityCurveListChanged();

private:
    void buildVelocityCurveList();

    int channel_ = 0;
    std::optional<std::uint8_t> ownColor_;
    bool disabled_ = false;
    int lowerKeyNote_ = 0;
    int upperKeyNote_ = 0;
    QString lowerKey_;
    QString upperKey_;
    int transpose_ = 0;
    std::optional<std::uint8_t> ownVelocityCurve_;
    std::uint8_t priority_ = 0;
    QStringList velocityCurves_;
    // The template's colour.
    std::uint8_t globalColor_ = defaultGlobalColor;
    std::uint8_t globalVelocityCurve_ = defaultGlobalVelocityCurve;
};

}  // namespace vq::odr::renderer
