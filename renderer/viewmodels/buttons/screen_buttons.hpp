#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The screen's view of the eight display buttons above it: a single button
// stands over one display button, a dual button (an arrow pair, say) over two
// neighbours. Setters store and signal only on a change unless said
// otherwise; a held button lets go as soon as it is hidden or disabled.
// GUI thread.
namespace vq::odr::renderer {

class AbstractScreenButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    explicit AbstractScreenButton(QObject* parent = nullptr) : QObject(parent) {}

    virtual void setEnabled(bool enabled);
    void setText(const QString& text);
    void setVisible(bool visible);

    QString text() const { return text_; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }

signals:
    void textChanged();
    void visibleChanged();
    void enabledChanged();

protected:
    // Stores without the virtual's extras; signals on a change.
    void storeEnabled(bool enabled);

private:
    QString text_;
    bool visible_ = false;
    bool enabled_ = true;
};

class SingleScreenButton : public AbstractScreenButton {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool checked READ checked NOTIFY checkedChanged)
    Q_PROPERTY(bool down READ down NOTIFY downChanged)
    Q_PROPERTY(bool flashing READ flashing NOTIFY flashingChanged)
    Q_PROPERTY(bool indicatorVisible READ indicatorVisible NOTIFY indicatorVisibleChanged)
    Q_PROPERTY(bool indicatorEnabled READ indicatorEnabled NOTIFY indicatorEnabledChanged)
    Q_PROPERTY(bool indicatorHighlighted READ indicatorHighlighted NOTIFY indicatorHighlightedChanged)
    Q_PROPERTY(bool isContainerPlugin READ isContainerPlugin NOTIFY isContainerPluginChanged FINAL)
    Q_PROPERTY(bool isChildPlugin READ isChildPlugin NOTIFY isChildPluginChanged FINAL)
    Q_PROPERTY(ButtonIcon icon READ icon NOTIFY iconChanged FINAL)

public:
    enum ButtonIcon : std::int32_t {
        None = 0,
        Container = 1,
        Container_Expandable = 2,
        Container_Collapsible = 3,
        VTS = 4,
        VTS_Editable = 5,
    };
    Q_ENUM(ButtonIcon)

    explicit SingleScreenButton(QObject* parent = nullptr);

    // Ignored while the button is not checkable.
    void setChecked(bool checked);
    // A button that stops being checkable is unchecked.
    void setCheckable(bool checkable);
    void setDown(bool down);
    void setFlashing(bool flashing);
    void setButtonType(std::uint8_t type);
    void setIndicatorVisible(bool visible);
    void setIndicatorEnabled(bool enabled);
    void setIndicatorHighlighted(bool highlighted);
    void setIsContainerPlugin(bool container);
    void setIsChildPlugin(bool child);
    void setIcon(ButtonIcon icon);
    void clearIcon() { setIcon(None); }
    // Back to blank; flashing, the button type and the highlight stay.
    void reset();

    bool checkable() const { return checkable_; }
    bool checked() const { return checked_; }
    bool down() const { return down_; }
    bool flashing() const { return flashing_; }
    std::uint8_t buttonType() const { return buttonType_; }
    bool indicatorVisible() const { return indicatorVisible_; }
    bool indicatorEnabled() const { return indicatorEnabled_; }
    bool indicatorHighlighted() const { return indicatorHighlighted_; }
    bool isContainerPlugin() const { return isContainerPlugin_; }
    bool isChildPlugin() const { return isChildPlugin_; }
    ButtonIcon icon() const { return icon_; }

signals:
    void checkableChanged();
    void checkedChanged();
    void downChanged();
    void flashingChanged();
    void buttonTypeChanged();
    void indicatorVisibleChanged();
    void indicatorEnabledChanged();
    void indicatorHighlightedChanged();
    void isContainerPluginChanged();
    void isChildPluginChanged();
    void iconChanged();

private:
    bool checkable_ = false;
    bool checked_ = false;
    bool down_ = false;
    bool flashing_ = false;
    std::uint8_t buttonType_ = 0;
    bool indicatorVisible_ = false;
    bool indicatorEnabled_ = false;
    bool indicatorHighlighted_ = false;
    bool isContainerPlugin_ = false;
    bool isChildPlugin_ = false;
    ButtonIcon icon_ = None;
};

class DualScreenButton : public AbstractScreenButton {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(bool leftEnabled READ leftEnabled NOTIFY leftEnabledChanged)
    Q_PROPERTY(bool rightEnabled READ rightEnabled NOTIFY rightEnabledChanged)
    Q_PROPERTY(bool leftDown READ leftDown NOTIFY leftDownChanged)
    Q_PROPERTY(bool rightDown READ rightDown NOTIFY rightDownChanged)

public:
    explicit DualScreenButton(QObject* parent = nullptr);

    // Disabling remembers both halves and disables them; enabling gives each
    // half back what it had when the button was disabled. Enabling a button
    // that is already enabled leaves the halves as they are.
    void setEnabled(bool enabled) override;
    // Ignored while the whole button is disabled; otherwise the half
    // remembers its value and signals every time.
    void setLeftEnabled(bool enabled);
    void setRightEnabled(bool enabled);
    void setLeftDown(bool down);
    void setRightDown(bool down);
    void reset();

    bool leftEnabled() const { return leftEnabled_; }
    bool rightEnabled() const { return rightEnabled_; }
    bool leftDown() const { return leftDown_; }
    bool rightDown() const { return rightDown_; }

signals:
    void leftEnabledChanged();
    void rightEnabledChanged();
    void leftDownChanged();
    void rightDownChanged();

private:
    bool leftEnabled_ = true;
    bool rightEnabled_ = true;
    bool rememberedLeft_ = true;
    bool rememberedRight_ = true;
    bool leftDown_ = false;
    bool rightDown_ = false;
};

}  // namespace vq::odr::renderer
