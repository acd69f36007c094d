#pragma once

#include "models/parameters/parameter_styles.hpp"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <string_view>
#include <vector>

// The value under one encoder: how the screen draws it (its style, fixed per
// class) and the text under the encoder, with a spoken alternative for the
// screen reader. Setters store and signal only on a change unless said
// otherwise. GUI thread.
namespace vq::odr::renderer {

class BaseErpValueModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int parameterStyle READ parameterStyle CONSTANT)
    Q_PROPERTY(QString valueString READ valueString NOTIFY valueStringChanged FINAL)

public:
    enum ErpParameterStyle {
        String = 0,
        Value = 1,
        Knob = 2,
        Discrete = 3,
        DiscreteSlider = 4,
        Toggle = 5,
        Power = 6,
        Icon = 7,
        Menu = 8,
        Custom = 9,
    };
    Q_ENUM(ErpParameterStyle)

    explicit BaseErpValueModel(QObject* parent = nullptr) : QObject(parent) {}

    virtual QString valueString() const { return valueString_; }
    virtual std::string_view accessibleText() const { return accessibleText_; }
    virtual int parameterStyle() const { return String; }

    // The spoken text first, then the shown text: up to two signals.
    void setValueString(const QString& text, std::string_view accessible);
    void setAccessibleText(std::string_view accessible);

signals:
    void valueStringChanged();

private:
    QString valueString_;
    std::string accessibleText_;
};

class ValueErpValueModel : public BaseErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool bipolar READ bipolar NOTIFY bipolarChanged)
    Q_PROPERTY(float value READ value NOTIFY valueChanged)

public:
    explicit ValueErpValueModel(QObject* parent = nullptr) : BaseErpValueModel(parent) {}

    int parameterStyle() const override { return Value; }
    virtual void setValue(float value);
    void setBipolar(bool bipolar);

    float value() const { return value_; }
    bool bipolar() const { return bipolar_; }

signals:
    void valueChanged();
    void bipolarChanged();

private:
    float value_ = 0.0F;
    bool bipolar_ = false;
};

class KnobErpValueModel : public ValueErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit KnobErpValueModel(QObject* parent = nullptr) : ValueErpValueModel(parent) {}
    int parameterStyle() const override { return Knob; }
};

class DiscreteErpValueModel : public BaseErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool bipolar READ bipolar NOTIFY bipolarChanged)
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
    Q_PROPERTY(int numValues READ numValues NOTIFY numValuesChanged)

public:
    explicit DiscreteErpValueModel(QObject* parent = nullptr) : BaseErpValueModel(parent) {}

    int parameterStyle() const override { return Discrete; }
    virtual int numValues() const { return numValues_; }
    void setValue(int value);
    void setNumValues(int count);
    void setBipolar(bool bipolar);

    int value() const { return value_; }
    bool bipolar() const { return bipolar_; }

signals:
    void valueChanged();
    void numValuesChanged();
    void bipolarChanged();

private:
    int value_ = 0;
    int numValues_ = 0;
    bool bipolar_ = false;
};

// Shows the value plus an offset as a plain number.
class NumberDisplayDiscreteErpValueModel : public DiscreteErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit NumberDisplayDiscreteErpValueModel(int numValues, QObject* parent = nullptr)
        : NumberDisplayDiscreteErpValueModel(0, numValues, parent)
    {
    }
    NumberDisplayDiscreteErpValueModel(int offset, int numValues, QObject* parent = nullptr);

    QString valueString() const override;
    // Signals valueChanged, which refreshes the text.
    void setOffset(int offset);
    int offset() const { return offset_; }

private:
    int offset_ = 0;
};

// 0 to 100, shown without a unit.
class PercentageDiscreteErpValueModel : public NumberDisplayDiscreteErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit PercentageDiscreteErpValueModel(QObject* parent = nullptr)
        : NumberDisplayDiscreteErpValueModel(101, parent)
    {
    }
};

// A MIDI note within a range, shown by its name.
class NoteRangeErpValue : public DiscreteErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit NoteRangeErpValue(QObject* parent = nullptr);

    int parameterStyle() const override { return DiscreteSlider; }
    QString valueString() const override { return noteText_; }
    std::string_view accessibleText() const override { return spokenNote_; }

    // The range holds high - low values; a note outside 0-127 has no text.
    void setNote(int note, int low, int high);
    int note() const { return note_; }

private:
    void refreshNoteTexts();

    QString noteText_;
    std::string_view spokenNote_;
    int note_ = 0;
};

// A choice among named items, each maybe with an icon.
class MenuErpValueModel : public DiscreteErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)

public:
    explicit MenuErpValueModel(QObject* parent = nullptr);

    int parameterStyle() const override { return Menu; }
    int numValues() const override { return static_cast<int>(items_.size()); }
    // The item at the value; empty past the items.
    QString valueString() const override;

    void setItemsAndIcons(const QStringList& items, const QStringList& icons);
    // An empty icon leaves the icons as they are; otherwise they are padded
    // with empty ones up to the new item.
    void addItem(const QString& text, const QString& icon);
    // Emits nothing.
    void removeItem(int index);
    void setFilterTypeItems(const std::vector<models::filtertype_menu_item>& entries);
    void setWaveformItems(const std::vector<models::waveform_menu_item>& entries);

    QStringList items() const { return items_; }
    QStringList icons() const { return icons_; }
    // The icon of the item at the value; empty past the icons.
    QString icon() const;

signals:
    void itemsChanged();
    void iconChanged();

private:
    QStringList items_;
    QStringList icons_;
};

// A menu drawn as a plain discrete value.
class CollapsedMenuErpValueModel : public MenuErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit CollapsedMenuErpValueModel(QObject* parent = nullptr) : MenuErpValueModel(parent) {}
    int parameterStyle() const override { return Discrete; }
};

class ToggleErpValueModel : public BaseErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool on READ on NOTIFY onChanged)
    Q_PROPERTY(QString onString READ onString NOTIFY onOffStringChanged)
    Q_PROPERTY(QString offString READ offString NOTIFY onOffStringChanged)

public:
    explicit ToggleErpValueModel(QObject* parent = nullptr);

    int parameterStyle() const override { return Toggle; }
    QString valueString() const override { return on_ ? onString_ : offString_; }

    void setOn(bool on);
    // Signals every time.
    void setOnOffStrings(const QString& on, const QString& off);

    bool on() const { return on_; }
    QString onString() const { return onString_; }
    QString offString() const { return offString_; }

signals:
    void onChanged();
    void onOffStringChanged();

private:
    bool on_ = false;
    QString onString_{QStringLiteral("On")};
    QString offString_{QStringLiteral("Off")};
};

class PowerToggleErpValueModel : public ToggleErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit PowerToggleErpValueModel(QObject* parent = nullptr) : ToggleErpValueModel(parent) {}
    int parameterStyle() const override { return Power; }
};

class IconToggleErpValueModel : public ToggleErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)

public:
    explicit IconToggleErpValueModel(QObject* parent = nullptr) : ToggleErpValueModel(parent) {}

    int parameterStyle() const override { return Icon; }
    void setIcon(const QString& icon);
    QString icon() const { return icon_; }

signals:
    void iconChanged();

private:
    QString icon_{QStringLiteral("qrc:/qt/qml/TarnCore/resources/qt/images/toggleTapTempo.webp")};
};

}  // namespace vq::odr::renderer
