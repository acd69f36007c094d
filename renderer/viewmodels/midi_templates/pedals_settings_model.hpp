#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

// The Pedals tab of the MIDI template editor: how the four pedal inputs
// (Sustain, Expression, Assign 1, Assign 2) are assigned in the edited
// template, as encoder rows for a continuous pedal (settings, assignment)
// or a switch pedal (settings, tip, ring), and the three-step calibration
// dialog. The editor pushes the template's pedal map and the view state.
// GUI thread.
namespace vq::odr::renderer {

// The editor's pedal selection: pedal 0 to 3, its page, a byte the client
// keeps, and the calibration step (0 none, 1 up, 2 down, 3 completed).
struct pedal_view_state {
    std::int8_t pedal = 0;
    std::int8_t page = 0;
    std::int8_t kept = 0;
    std::int8_t calibration_step = 0;

    friend bool operator==(const pedal_view_state&, const pedal_view_state&) = default;
};

class PedalsSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int currentPedal READ currentPedal NOTIFY viewStateModelChanged FINAL)
    Q_PROPERTY(QString pedalName READ pedalName NOTIFY viewStateModelChanged FINAL)
    Q_PROPERTY(ErpRowModel* erpRowModel READ currentRow NOTIFY viewStateModelChanged FINAL)

public:
    using assignments = std::map<vq::symbol, std::optional<midi_mappings::pedal_assignment>>;

    explicit PedalsSettingsModel(QObject* parent = nullptr);

    int currentPedal() const { return state_.pedal; }
    // Empty outside the four pedals.
    QString pedalName() const;
    bool calibrateAvailable() const { return calibrateAvailable_; }

    QObject* buttonRowModel() const override { return buttonRow_; }
    // The switch rows for a switch pedal, the continuous rows otherwise, at
    // the current page; null for a page outside the group.
    QObject* erpRowModel() const override { return currentRow(); }
    QObject* dialog() const override { return dialog_; }
    QObject* screenModel() const override { return screenModel_; }
    ErpRowModel* currentRow() const;

    // Nothing happens while the map is the same.
    void setPedalAssignments(const assignments& map);
    void setViewState(const pedal_view_state& state);

signals:
    void assignmentChanged();
    void viewStateModelChanged();

private:
    enum Row { ContinuousSettings, ContinuousAssign, SwitchSettings, SwitchTip, SwitchRing };

    void buildButtons();
    void buildRows();
    // The current pedal's assignment; empty for Off, a missing key or a pedal
    // outside the four.
    const midi_mappings::pedal_assignment* currentAssignment() const;
    void updateCalibrateAvailable();
    void updateButtons();
    void updateCalibrationDialog();
    void applyAssignment();
    void applyContinuous(const midi_mappings::pedal_continuous_configuration& pedal);
    void applySwitch(const midi_mappings::pedal_switch_configuration& pedal);
    void applySwitchHalf(ErpRowModel& row, const midi_mappings::switch_mapping& half);

    pedal_view_state state_;
    assignments assignments_;
    QPointer<PageButtonViewModel> buttonRow_;
    bool calibrateAvailable_ = false;
    QPointer<Dialog> dialog_;
    QPointer<ScreenViewModel> screenModel_;
    std::array<QPointer<ErpRowModel>, 5> rows_;
};

}  // namespace vq::odr::renderer
