#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// What every page shows besides its own content: the encoders' touch flags,
// the button row shown now with its held buttons, Shift and the dialog. The
// row shown is chosen on every read: the buttons of the page's dialog while
// it shows, else the page's Shift row while Shift is held (when the page has
// one) or its default row, else a row of its own. Page rows and dialogs
// belong to their pages and are only watched. GUI thread.
namespace vq::odr::renderer {

class GlobalViewStateViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpTouchStateViewModel* erpTouchStateViewModel READ erpTouchStateViewModel NOTIFY
                   erpTouchStateViewModelChanged FINAL)
    Q_PROPERTY(ButtonViewModel* buttonViewModel READ buttonViewModel NOTIFY buttonViewModelChanged FINAL)
    Q_PROPERTY(bool shiftPressed READ shiftPressed NOTIFY shiftPressedChanged)
    Q_PROPERTY(Dialog* dialog READ dialog NOTIFY dialogChanged FINAL)

public:
    explicit GlobalViewStateViewModel(QObject* parent = nullptr);

    ErpTouchStateViewModel* erpTouchStateViewModel() const { return touchState_; }
    ButtonViewModel* buttonViewModel() const;
    bool shiftPressed() const { return shiftPressed_; }
    // The page's dialog while it is set, else one of its own that never shows.
    Dialog* dialog() const;

    // Bit n: encoder n touched. Always signals the touch state.
    void setErpTouchState(std::uint32_t touched);
    // Bit n: display button n held, on the row shown. Always signals the row.
    void setButtonStates(std::uint32_t held);
    // A change of Shift on a page with a Shift row lets go of both rows'
    // buttons and switches the row.
    void setShiftPressed(bool pressed);
    // The active page's rows; the old page's buttons are let go.
    void setPageButtonViewModel(PageButtonViewModel* page);
    void setPageDialog(Dialog* dialog);

signals:
    void erpTouchStateViewModelChanged();
    void buttonViewModelChanged();
    void shiftPressedChanged();
    void dialogChanged();

private:
    bool pageShowsShiftRow() const;

    QPointer<ErpTouchStateViewModel> touchState_;
    QPointer<PageButtonViewModel> pageButtons_;
    QPointer<ButtonViewModel> ownButtons_;
    bool shiftPressed_ = false;
    QPointer<Dialog> pageDialog_;
    QPointer<Dialog> ownDialog_;
    QMetaObject::Connection dialogConnection_;
};

}  // namespace vq::odr::renderer
