#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_selector.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_view_state.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>

// The Buttons & Knobs tab of the MIDI template editor: the selector of the
// control being edited, the encoder rows of that control (a button's MIDI
// and colour rows, a knob's row), the page operations on the display
// buttons (with Shift: add, duplicate, move, delete) and the question
// before a page is deleted. GUI thread.
namespace vq::odr::renderer {

class ButtonsAndKnobsSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ButtonsAndKnobsSelector* buttonsAndKnobsSelector READ buttonsAndKnobsSelector CONSTANT)
    Q_PROPERTY(ErpRowModel* erpRowModel READ erpRows NOTIFY viewStateModelChanged FINAL)

public:
    using Pages = ButtonsAndKnobsSelector::Pages;

    explicit ButtonsAndKnobsSettingsModel(QObject* parent = nullptr);

    ButtonsAndKnobsSelector* buttonsAndKnobsSelector() { return &selector_; }
    // The knob row on the knobs, else the button row of the property page;
    // none past the button's two pages.
    QObject* erpRowModel() const override { return erpRows(); }
    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* dialog() const override { return dialog_; }
    QObject* screenModel() const override { return screenModel_; }
    ErpRowModel* erpRows() const;
    bool controlAssigned() const { return controlAssigned_; }

    // Identical states change nothing; while the delete question shows only
    // the question follows.
    void setViewState(const buttons_and_knobs_view_state& state);
    // The edited template's pages; identical pages change nothing.
    void setTemplate(const midi_mappings::midi_template& edited);

signals:
    void viewStateModelChanged();

private:
    enum Row { ButtonMidiRow, ButtonColourRow, KnobRow };

    void buildButtons();
    void updateButtons();
    void updateItemButton();
    void updateControlAssigned();
    // The rows of the control being edited.
    void refreshRows();
    const midi_mappings::midi_template_page* currentPage() const;

    buttons_and_knobs_view_state state_;
    ButtonsAndKnobsSelector selector_;
    bool controlAssigned_ = false;
    ButtonViewModel* defaultButtons_;
    ButtonViewModel* shiftButtons_;
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<Dialog> dialog_;
    QPointer<ScreenViewModel> screenModel_;
    QPointer<SingleScreenButton> itemButton_;
    std::array<QPointer<ErpRowModel>, 3> rows_;
    std::int8_t shownButtonType_ = 0;
};

}  // namespace vq::odr::renderer
