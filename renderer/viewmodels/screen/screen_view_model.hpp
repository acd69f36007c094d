#pragma once

#include "viewmodels/buttons/screen_buttons.hpp"
#include "viewmodels/erp/erp_row_model.hpp"

#include <QHashFunctions>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>

// What the screen reader announces for a page: the text of the focused item,
// the focused display button and encoder parameter, the hardware controls
// linked to the text, button and encoder readouts, and whether the screen
// text is read at all. Kept by its page; not a QML type. GUI thread.
namespace vq::odr::renderer {

// A hardware control by the kind of its client action and its index.
struct LinkedControl {
    std::uint8_t kind = 0;
    int index = 0;

    friend bool operator==(const LinkedControl&, const LinkedControl&) = default;
    friend size_t qHash(const LinkedControl& control, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, control.kind, control.index);
    }
};

using LinkedControls = QSet<LinkedControl>;

class ScreenViewModel : public QObject {
    Q_OBJECT

public:
    explicit ScreenViewModel(QObject* parent = nullptr) : QObject(parent) {}

    QString focusedItemText() const { return focusedItemText_; }
    // Null once the object is gone.
    AbstractScreenButton* button() const { return button_; }
    ErpParameter* erp() const { return erp_; }
    bool bypassScreenTextReadout() const { return bypassScreenTextReadout_; }
    const LinkedControls& textLinkedControls() const { return textLinkedControls_; }
    const LinkedControls& buttonLinkedControls() const { return buttonLinkedControls_; }
    const LinkedControls& erpLinkedControls() const { return erpLinkedControls_; }

    void setFocusedItemText(const QString& text);
    void setBypassScreenTextReadout(bool bypass);
    // A new focus is announced; the old object, when still alive and asked
    // for, is deleted once control returns to the event loop.
    void setButton(AbstractScreenButton* button, bool deleteOld);
    void setErp(ErpParameter* erp, bool deleteOld);
    // Replace the table and announce it, every time.
    void setTextLinkedControls(const LinkedControls& controls);
    void setButtonLinkedControls(const LinkedControls& controls);
    void setErpLinkedControls(const LinkedControls& controls);

signals:
    void focusedItemTextChanged();
    void textLinkedControlsChanged();
    void erpChanged();
    void buttonChanged();
    void buttonLinkedControlsChanged();
    void erpLinkedControlsChanged();
    void bypassScreenTextReadoutChanged();

private:
    QString focusedItemText_;
    QPointer<AbstractScreenButton> button_;
    QPointer<ErpParameter> erp_;
    LinkedControls textLinkedControls_;
    LinkedControls buttonLinkedControls_;
    LinkedControls erpLinkedControls_;
    bool bypassScreenTextReadout_ = false;
};

}  // namespace vq::odr::renderer
