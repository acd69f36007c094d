/*
 * Each setter hands its field and its signal to store_and_notify, and the signal carries the
 * change to QML. The constructors connect a button's own availability signals back to itself, so
 * hiding or disabling it ends in a setDown, setLeftDown or setRightDown call before the setter
 * returns. The dual button adds a second level: its halves go off with the whole button and come
 * back with it, which makes the order of steps in its setEnabled and reset matter.
 */
#include "viewmodels/buttons/screen_buttons.hpp"
#include "viewmodels/store_and_notify.hpp"

#include <utility>

namespace vq::odr::renderer {

void AbstractScreenButton::setText(const QString& text)
{
    store_and_notify(this, text_, text, &AbstractScreenButton::textChanged);
}

void AbstractScreenButton::setVisible(bool visible)
{
    store_and_notify(this, visible_, visible, &AbstractScreenButton::visibleChanged);
}

void AbstractScreenButton::setEnabled(bool enabled)
{
    storeEnabled(enabled);
}

// Not virtual, so DualScreenButton::setEnabled can store the private enabled_ through it without
// calling itself again.
void AbstractScreenButton::storeEnabled(bool enabled)
{
    store_and_notify(this, enabled_, enabled, &AbstractScreenButton::enabledChanged);
}

// Qt runs slots in the order they were connected, so a listener attached later to enabledChanged
// or visibleChanged already finds down false. The signals carry no value, so each slot reads the
// new one back. Becoming available again does not restore a held state.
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
        store_and_notify(this, checked_, checked, &SingleScreenButton::checkedChanged);
    }
}

void SingleScreenButton::setCheckable(bool checkable)
{
    store_and_notify(this, checkable_, checkable, &SingleScreenButton::checkableChanged);
    if (!checkable_) {
        // Stored directly because checkable_ is already false here and setChecked would ignore the
        // call.
        store_and_notify(this, checked_, false, &SingleScreenButton::checkedChanged);
    }
}

// Takes the value whatever visible and enabled say; the constructor's slots act only when one of
// those changes.
void SingleScreenButton::setDown(bool down)
{
    store_and_notify(this, down_, down, &SingleScreenButton::downChanged);
}

void SingleScreenButton::setFlashing(bool flashing)
{
    store_and_notify(this, flashing_, flashing, &SingleScreenButton::flashingChanged);
}

void SingleScreenButton::setButtonType(std::uint8_t type)
{
    store_and_notify(this, buttonType_, type, &SingleScreenButton::buttonTypeChanged);
}

void SingleScreenButton::setIndicatorVisible(bool visible)
{
    store_and_notify(this, indicatorVisible_, visible, &SingleScreenButton::indicatorVisibleChanged);
}

void SingleScreenButton::setIndicatorEnabled(bool enabled)
{
    store_and_notify(this, indicatorEnabled_, enabled, &SingleScreenButton::indicatorEnabledChanged);
}

void SingleScreenButton::setIndicatorHighlighted(bool highlighted)
{
    store_and_notify(this, indicatorHighlighted_, highlighted, &SingleScreenButton::indicatorHighlightedChanged);
}

void SingleScreenButton::setIsContainerPlugin(bool container)
{
    store_and_notify(this, isContainerPlugin_, container, &SingleScreenButton::isContainerPluginChanged);
}

void SingleScreenButton::setIsChildPlugin(bool child)
{
    store_and_notify(this, isChildPlugin_, child, &SingleScreenButton::isChildPluginChanged);
}

void SingleScreenButton::setIcon(ButtonIcon icon)
{
    store_and_notify(this, icon_, icon, &SingleScreenButton::iconChanged);
}

void SingleScreenButton::reset()
{
    setText({});
    setVisible(false);
    setEnabled(true);
    setCheckable(false);
    setChecked(false);
    // Hiding a shown button has already released it through the constructor's slot. A button that
    // was hidden all along sends no visibleChanged, so its down state is cleared here.
    setDown(false);
    setIndicatorVisible(false);
    setIndicatorEnabled(false);
    setIsContainerPlugin(false);
    setIsChildPlugin(false);
    setIcon(None);
}

DualScreenButton::DualScreenButton(QObject* parent) : AbstractScreenButton(parent)
{
    // The slots below hold their own copies of this lambda, since the local one is gone once the
    // constructor returns.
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
    // A half switched off by itself releases its own side only; the other side can stay held.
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
    // Comes first for both directions. When disabling, its signal releases both held halves; when
    // enabling, setLeftEnabled and setRightEnabled would return early if the button still counted
    // as disabled.
    storeEnabled(on);
    if (!on) {
        // With left on and right off, this remembers true and false and leaves both halves false.
        // Both are stored before either signal, so a listener never sees just one half switched
        // off.
        rememberedLeft_ = std::exchange(leftEnabled_, false);
        rememberedRight_ = std::exchange(rightEnabled_, false);
        emit leftEnabledChanged();
        emit rightEnabledChanged();
        return;
    }
    // Continuing that example, left returns to true and right stays false. Each call also swaps
    // the half's old false into its remembered value, which the next disabling overwrites.
    setLeftEnabled(rememberedLeft_);
    setRightEnabled(rememberedRight_);
}

void DualScreenButton::setLeftEnabled(bool enabled)
{
    // Keeps the remembered value intact while the button is disabled: if left was on,
    // setLeftEnabled(false) here does nothing and enabling the button still turns left on.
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
    store_and_notify(this, leftDown_, down, &DualScreenButton::leftDownChanged);
}

void DualScreenButton::setRightDown(bool down)
{
    store_and_notify(this, rightDown_, down, &DualScreenButton::rightDownChanged);
}

void DualScreenButton::reset()
{
    setText({});
    setVisible(false);
    // Must precede the two half setters, which a disabled button ignores. Enabling can bring back
    // a half as false, so both are then set to true explicitly.
    setEnabled(true);
    setLeftEnabled(true);
    setRightEnabled(true);
}

}  // namespace vq::odr::renderer
