/*
 * Chooses the button row and dialog that QML sees from what the active page has registered, and
 * falls back to objects created here as children. The choice is not stored, so a change signal
 * means "read again", and state must be updated before its signal goes out. Page objects sit in
 * QPointers, so a deleted one drops out of the choice by itself.
 */
#include "viewmodels/pages/global_view_state_view_model.hpp"

namespace vq::odr::renderer {

GlobalViewStateViewModel::GlobalViewStateViewModel(QObject* parent)
    : QObject(parent),
      touchState_(new ErpTouchStateViewModel(this)),
      ownButtons_(new ButtonViewModel(this)),
      ownDialog_(new Dialog(this))
{
    // Whenever the dialog changes, QML reads the row again too.
    connect(this, &GlobalViewStateViewModel::dialogChanged, this, &GlobalViewStateViewModel::buttonViewModelChanged);
}

bool GlobalViewStateViewModel::pageShowsShiftRow() const
{
    return shiftPressed_ && pageButtons_ && pageButtons_->shiftState() != nullptr;
}

ButtonViewModel* GlobalViewStateViewModel::buttonViewModel() const
{
    // A showing dialog whose row is gone falls through to the page's rows.
    if (pageDialog_ && pageDialog_->showing() && pageDialog_->buttonRowModel()) {
        return pageDialog_->buttonRowModel();
    }
    if (pageShowsShiftRow()) {
        return pageButtons_->shiftState();
    }
    if (pageButtons_ && pageButtons_->defaultState()) {
        return pageButtons_->defaultState();
    }
    return ownButtons_;
}

Dialog* GlobalViewStateViewModel::dialog() const
{
    return pageDialog_ ? pageDialog_.data() : ownDialog_.data();
}

void GlobalViewStateViewModel::setErpTouchState(std::uint32_t touched)
{
    if (touchState_) {
        touchState_->setTouchMask(touched);
    }
    emit erpTouchStateViewModelChanged();
}

void GlobalViewStateViewModel::setButtonStates(std::uint32_t held)
{
    if (auto* row = buttonViewModel()) {
        row->setDownStates(held);
    }
    emit buttonViewModelChanged();
}

void GlobalViewStateViewModel::setShiftPressed(bool pressed)
{
    if (shiftPressed_ == pressed) {
        return;
    }
    // Stored before the signals, because slots that read the row during them depend on it.
    shiftPressed_ = pressed;
    emit shiftPressedChanged();
    if (pageButtons_ && pageButtons_->shiftState()) {
        pageButtons_->clearDownStates();
        emit buttonViewModelChanged();
    }
}

void GlobalViewStateViewModel::setPageButtonViewModel(PageButtonViewModel* page)
{
    if (pageButtons_.data() == page) {
        return;
    }
    if (pageButtons_) {
        pageButtons_->clearDownStates();
        disconnect(pageButtons_, nullptr, this, nullptr);
    }
    pageButtons_ = page;
    if (page) {
        connect(page, &PageButtonViewModel::defaultStateChanged, this, [this] {
            if (!pageShowsShiftRow()) {
                emit buttonViewModelChanged();
            }
        });
        // Tests Shift alone, not pageShowsShiftRow(): when the Shift row has just become null that
        // would be false, yet the row shown has changed to the default one.
        connect(page, &PageButtonViewModel::shiftStateChanged, this, [this] {
            if (shiftPressed_) {
                emit buttonViewModelChanged();
            }
        });
    }
    emit buttonViewModelChanged();
}

void GlobalViewStateViewModel::setPageDialog(Dialog* dialog)
{
    if (pageDialog_.data() == dialog) {
        return;
    }
    // Cuts the one stored connection; before the first dialog it is an empty handle, and
    // disconnecting that does nothing.
    disconnect(dialogConnection_);
    pageDialog_ = dialog;
    if (dialog) {
        dialogConnection_ =
            connect(dialog, &Dialog::showingChanged, this, &GlobalViewStateViewModel::buttonViewModelChanged);
    }
    // Also announces the row, through the connection made in the constructor.
    emit dialogChanged();
}

}  // namespace vq::odr::renderer
