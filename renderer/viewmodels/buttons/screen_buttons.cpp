#include "viewmodels/buttons/screen_buttons.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

// Stores `value` in `field` and emits `changed` when it differs.
template <class Object, class Value, class Signal>
void store(Object* object, Value& field, Value value, Signal changed)
{
    if (field != value) {
        field = std::move(value);
        emit(object->*changed)();
    }
}

}  // namespace

void AbstractScreenButton::setText(const QString& text)
{
    store(this, text_, text, &AbstractScreenButton::textChanged);
}

void AbstractScreenButton::setVisible(bool visible)
{
    store(this, visible_, visible, &AbstractScreenButton::visibleChanged);
}

void AbstractScreenButton::setEnabled(bool enabled)
{
    storeEnabled(enabled);
}

void AbstractScreenButton::storeEnabled(bool enabled)
{
    store(this, enabled_, enabled, &AbstractScreenButton::enabledChanged);
}

SingleScreenButton::SingleScreenButton(QObject* parent) : AbstractScreenButton(parent)
{
    // A held state never outlives the button's availability.
    connect(this, &AbstractScreenButton::enabledChanged, this, [this] {
        if (!enabled()) {
            setDown(false);
        }
    });
    connect(this, &AbstractScreenButton::visibleChanged, this, [this] {
        if (!visible()) {
            setDown(false);
        }
    });
}

void SingleScreenButton::setChecked(bool checked)
{
    if (checkable_) {
        store(this, checked_, checked, &SingleScreenButton::checkedChanged);
    }
}

void SingleScreenButton::setCheckable(bool checkable)
{
    store(this, checkable_, checkable, &SingleScreenButton::checkableChanged);
    if (!checkable_) {
        store(this, checked_, false, &SingleScreenButton::checkedChanged);
    }
}

void SingleScreenButton::setDown(bool down)
{
    store(this, down_, down, &SingleScreenButton::downChanged);
}

void SingleScreenButton::setFlashing(bool flashing)
{
    store(this, flashing_, flashing, &SingleScreenButton::flashingChanged);
}

void SingleScreenButton::setButtonType(std::uint8_t type)
{
    store(this, buttonType_, type, &SingleScreenButton::buttonTypeChanged);
}

void SingleScreenButton::setIndicatorVisible(bool visible)
{
    store(this, indicatorVisible_, visible, &SingleScreenButton::indicatorVisibleChanged);
}

void SingleScreenButton::setIndicatorEnabled(bool enabled)
{
    store(this, indicatorEnabled_, enabled, &SingleScreenButton::indicatorEnabledChanged);
}

void SingleScreenButton::setIndicatorHighlighted(bool highlighted)
{
    store(this, indicatorHighlighted_, highlighted, &SingleScreenButton::indicatorHighlightedChanged);
}

void SingleScreenButton::setIsContainerPlugin(bool container)
{
    store(this, isContainerPlugin_, container, &SingleScreenButton::isContainerPluginChanged);
}

void SingleScreenButton::setIsChildPlugin(bool child)
{
    store(this, isChildPlugin_, child, &SingleScreenButton::isChildPluginChanged);
}

void SingleScreenButton::setIcon(ButtonIcon icon)
{
    store(this, icon_, icon, &SingleScreenButton::iconChanged);
}

void SingleScreenButton::reset()
{
    setText({});
    setVisible(false);
    setEnabled(true);
    setCheckable(false);
    setChecked(false);
    setDown(false);
    setIndicatorVisible(false);
    setIndicatorEnabled(false);
    setIsContainerPlugin(false);
    setIsChildPlugin(false);
    setIcon(None);
}

DualScreenButton::DualScreenButton(QObject* parent) : AbstractScreenButton(parent)
{
    const auto releaseBoth = [this] {
        setRightDown(false);
        setLeftDown(false);
    };
    connect(this, &AbstractScreenButton::enabledChanged, this, [this, releaseBoth] {
        if (!enabled()) {
            releaseBoth();
        }
    });
    connect(this, &AbstractScreenButton::visibleChanged, this, [this, releaseBoth] {
        if (!visible()) {
            releaseBoth();
        }
    });
    connect(this, &DualScreenButton::leftEnabledChanged, this, [this] {
        if (!leftEnabled_) {
            setLeftDown(false);
        }
    });
    connect(this, &DualScreenButton::rightEnabledChanged, this, [this] {
        if (!rightEnabled_) {
            setRightDown(false);
        }
    });
}

void DualScreenButton::setEnabled(bool on)
{
    if (on == enabled()) {
        // Disabling again would forget the halves; enabling again would
        // trade each half with its remembered value.
        return;
    }
    storeEnabled(on);
    if (!on) {
        rememberedLeft_ = std::exchange(leftEnabled_, false);
        rememberedRight_ = std::exchange(rightEnabled_, false);
        emit leftEnabledChanged();
        emit rightEnabledChanged();
        return;
    }
    setLeftEnabled(rememberedLeft_);
    setRightEnabled(rememberedRight_);
}

void DualScreenButton::setLeftEnabled(bool enabled)
{
    if (!this->enabled()) {
        return;
    }
    rememberedLeft_ = std::exchange(leftEnabled_, enabled);
    emit leftEnabledChanged();
}

void DualScreenButton::setRightEnabled(bool enabled)
{
    if (!this->enabled()) {
        return;
    }
    rememberedRight_ = std::exchange(rightEnabled_, enabled);
    emit rightEnabledChanged();
}

void DualScreenButton::setLeftDown(bool down)
{
    store(this, leftDown_, down, &DualScreenButton::leftDownChanged);
}

void DualScreenButton::setRightDown(bool down)
{
    store(this, rightDown_, down, &DualScreenButton::rightDownChanged);
}

void DualScreenButton::reset()
{
    setText({});
    setVisible(false);
    setEnabled(true);
    setLeftEnabled(true);
    setRightEnabled(true);
}

}  // namespace vq::odr::renderer
