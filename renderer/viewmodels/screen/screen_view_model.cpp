/*
 * Stores a page's focus and linked controls and signals changes: the focus setters stay silent
 * when given the object they already hold, while the table setters signal on every call.
 */
#include "viewmodels/screen/screen_view_model.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {
namespace {

// True when the focus moved to `next`.
template <class Object>
bool replace_focus(QPointer<Object>& held, Object* next, bool deleteOld)
{
    // A destroyed object reads as null through the QPointer, so setting null after that is no
    // change and is not announced.
    if (held.data() == next) {
        return false;
    }
    // Reached only when the object differs, so deleteOld cannot delete the one being kept.
    if (held && deleteOld) {
        held->deleteLater();
    }
    held = next;
    return true;
}

void replace_table(LinkedControls& held, const LinkedControls& controls)
{
    // The getters return references to these members, so a caller can pass a table back to its own
    // setter; the copy is then skipped.
    if (&held != &controls) {
        held = controls;
    }
}

}  // namespace

void ScreenViewModel::setFocusedItemText(const QString& text)
{
    store_and_notify(this, focusedItemText_, text, &ScreenViewModel::focusedItemTextChanged);
}

void ScreenViewModel::setBypassScreenTextReadout(bool bypass)
{
    store_and_notify(this, bypassScreenTextReadout_, bypass, &ScreenViewModel::bypassScreenTextReadoutChanged);
}

void ScreenViewModel::setButton(AbstractScreenButton* button, bool deleteOld)
{
    if (replace_focus(button_, button, deleteOld)) {
        emit buttonChanged();
    }
}

void ScreenViewModel::setErp(ErpParameter* erp, bool deleteOld)
{
    if (replace_focus(erp_, erp, deleteOld)) {
        emit erpChanged();
    }
}

void ScreenViewModel::setTextLinkedControls(const LinkedControls& controls)
{
    replace_table(textLinkedControls_, controls);
    emit textLinkedControlsChanged();
}

void ScreenViewModel::setButtonLinkedControls(const LinkedControls& controls)
{
    replace_table(buttonLinkedControls_, controls);
    emit buttonLinkedControlsChanged();
}

void ScreenViewModel::setErpLinkedControls(const LinkedControls& controls)
{
    replace_table(erpLinkedControls_, controls);
    emit erpLinkedControlsChanged();
}

}  // namespace vq::odr::renderer
