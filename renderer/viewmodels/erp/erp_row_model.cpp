/*
 * Carries values from C++ setters to the signals that QML bindings follow. Row setters that take
 * an index go through slot(), which logs a bad index, and then act on that slot's parameter. A
 * parameter swaps its value object through hold(), which adopts the object and forwards its text
 * signal, so listeners on the parameter survive a swap. Touch changes take a separate path that
 * turns differing mask bits into signals.
 */
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/store_and_notify.hpp"

#include <spdlog/spdlog.h>

#include <cstddef>

namespace vq::odr::renderer {

ErpParameter::ErpParameter(QObject* parent) : QObject(parent)
{
    hold(new BaseErpValueModel(this));
}

void ErpParameter::hold(BaseErpValueModel* value)
{
    value_ = value;
    // Ownership moves here: the value is now deleted with this parameter, whoever its parent was
    // before.
    value->setParent(this);
    connect(value, &BaseErpValueModel::valueStringChanged, this, &ErpParameter::valueStringChanged);
}

void ErpParameter::setVisible(bool visible)
{
    store_and_notify(this, visible_, visible, &ErpParameter::visibleChanged);
}

void ErpParameter::setEnabled(bool enabled)
{
    store_and_notify(this, enabled_, enabled, &ErpParameter::enabledChanged);
}

void ErpParameter::setSectionName(const QString& name)
{
    store_and_notify(this, sectionName_, name, &ErpParameter::sectionNameChanged);
}

void ErpParameter::setName(const QString& name)
{
    store_and_notify(this, name_, name, &ErpParameter::nameChanged);
}

void ErpParameter::setValue(BaseErpValueModel* value, bool deleteOld)
{
    BaseErpValueModel* old = value_;
    if (value == old) {
        return;
    }
    if (old) {
        // Without this an old object that is kept alive would go on announcing its texts through
        // this parameter. It also keeps this parameter as its parent until someone reparents it.
        disconnect(old, &BaseErpValueModel::valueStringChanged, this, &ErpParameter::valueStringChanged);
    }
    hold(value ? value : new BaseErpValueModel(this));
    if (old && deleteOld) {
        // Deferred to the event loop, so code still running in the old object or holding it during
        // the signals below does not lose it midway.
        old->deleteLater();
    }
    emit valueChanged();
    emit valueStringChanged();
}

void ErpParameter::setValueString(const QString& text, std::string_view accessible)
{
    if (!value_) {
        // The held object can be destroyed elsewhere, which clears value_. The replacement is
        // connected before its text is set below, so that text change reaches listeners.
        hold(new BaseErpValueModel(this));
        emit valueChanged();
    }
    value_->setValueString(text, accessible);
}

QString ErpParameter::valueString() const
{
    return value_ ? value_->valueString() : QString();
}

std::string_view ErpParameter::accessibleText() const
{
    return value_ ? value_->accessibleText() : std::string_view();
}

ErpRowModel::ErpRowModel(QObject* parent) : QObject(parent)
{
    for (auto& parameter : parameters_) {
        parameter = new ErpParameter(this);
        // Forwarded from each slot without comparing the combined result.
        connect(parameter, &ErpParameter::visibleChanged, this, &ErpRowModel::anyParameterVisibleChanged);
    }
}

ErpParameter* ErpRowModel::parameter(int index) const
{
    // The range is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && index < slot_count ? parameters_[static_cast<std::size_t>(index)].data() : nullptr;
}

ErpParameter* ErpRowModel::slot(int index, const char* operation) const
{
    ErpParameter* found = parameter(index);
    if (!found) {
        spdlog::warn("ErpRowModel::{}: encoder index {} outside 0-7", operation, index);
    }
    return found;
}

void ErpRowModel::setCurrentPage(int page)
{
    store_and_notify(this, currentPage_, page, &ErpRowModel::currentPageChanged);
}

void ErpRowModel::setNumPages(int count)
{
    store_and_notify(this, numPages_, count, &ErpRowModel::numPagesChanged);
}

void ErpRowModel::setPageName(const QString& name)
{
    store_and_notify(this, pageName_, name, &ErpRowModel::pageNameChanged);
}

void ErpRowModel::setPageGroupName(const QString& name)
{
    store_and_notify(this, pageGroupName_, name, &ErpRowModel::pageGroupNameChanged);
}

void ErpRowModel::setPageType(std::uint8_t type)
{
    store_and_notify(this, pageType_, type, &ErpRowModel::pageTypeChanged);
}

void ErpRowModel::setParameterValue(int index, BaseErpValueModel* value)
{
    if (auto* target = slot(index, "setParameterValue")) {
        // The replaced object is scheduled for deletion. With a bad index this is not reached, and
        // the value keeps its former owner.
        target->setValue(value, true);
    }
}

void ErpRowModel::setDiscreteValue(int index, int value)
{
    if (auto* target = slot(index, "setDiscreteValue")) {
        // The cast gives null for another kind of value and for a missing one; both are ignored
        // without a log entry.
        if (auto* discrete = qobject_cast<DiscreteErpValueModel*>(target->value())) {
            discrete->setValue(value);
        }
    }
}

void ErpRowModel::setAllParametersVisible(bool visible)
{
    for (auto& parameter : parameters_) {
        parameter->setVisible(visible);
    }
}

bool ErpRowModel::anyParameterVisible() const
{
    for (const auto& parameter : parameters_) {
        if (parameter->visible()) {
            return true;
        }
    }
    return false;
}

void ErpTouchStateViewModel::setTouchMask(std::uint32_t mask)
{
    using touch_signal = void (ErpTouchStateViewModel::*)();
    // Entry i must be the signal for bit i, as the loop below uses one index for both.
    static constexpr std::array<touch_signal, 8> signals_of{
        &ErpTouchStateViewModel::touched0Changed, &ErpTouchStateViewModel::touched1Changed,
        &ErpTouchStateViewModel::touched2Changed, &ErpTouchStateViewModel::touched3Changed,
        &ErpTouchStateViewModel::touched4Changed, &ErpTouchStateViewModel::touched5Changed,
        &ErpTouchStateViewModel::touched6Changed, &ErpTouchStateViewModel::touched7Changed};
    // XOR leaves just the bits that differ: going from 0101 to 0110 gives 0011, so encoders 0 and
    // 1 signal and encoder 2 stays quiet.
    const std::uint32_t changed = mask_ ^ mask;
    // Stored before any signal goes out, so a handler reading any encoder sees the new mask.
    mask_ = mask;
    for (std::size_t i = 0; i < signals_of.size(); ++i) {
        if ((changed & (1U << i)) != 0) {
            emit(this->*signals_of[i])();
        }
    }
}

}  // namespace vq::odr::renderer
