#pragma once

#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The Buttons & Knobs tab of the MIDI template editor: the selector of the
// control being edited and the encoder row of that control. GUI thread.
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
    ErpRowModel* erpRows() const { return erpRow_; }

signals:
    void viewStateModelChanged();

private:
    ButtonsAndKnobsSelector selector_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
