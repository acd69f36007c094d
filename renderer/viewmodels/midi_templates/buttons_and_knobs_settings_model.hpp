#pragma once

#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The Buttons & Knobs tab of the MIDI template editor: the selector of the
// control being edited, the encoder row of that control and the question
// before a page is deleted. GUI thread.
namespace vq::odr::renderer {

class ButtonsAndKnobsSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ButtonsAndKnobsSelector* buttonsAndKnobsSelector READ buttonsAndKnobsSelector CONSTANT)
    Q_PROPERTY(ErpRowModel* erpRowModel READ erpRows NOTIFY viewStateModelChanged FINAL)

public:
    explicit ButtonsAndKnobsSettingsModel(QObject* parent = nullptr);

    ButtonsAndKnobsSelector* buttonsAndKnobsSelector() { return &selector_; }
    QObject* erpRowModel() const override { return erpRow_; }
    QObject* dialog() const override { return dialog_; }
    ErpRowModel* erpRows() const { return erpRow_; }

    // Asks whether the template page `page` (from 0) is to be deleted while
    // `asked`; the question names the page it is shown for.
    void setDeleteQuestion(bool asked, int page);

signals:
    void viewStateModelChanged();

private:
    ButtonsAndKnobsSelector selector_;
    QPointer<ErpRowModel> erpRow_;
    QPointer<Dialog> dialog_;
};

}  // namespace vq::odr::renderer
