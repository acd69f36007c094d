/*
 * Fills the Pedals tab's encoder rows, buttons and calibration dialog from the pedal assignments
 * and the client's view state. Each settings page has a prebuilt row; the assignment's kind and
 * the page number choose the one shown. buildRows fixes what sits in which slot, and
 * applyAssignment later writes values, labels and visibility into the row of the current page
 * alone, so it runs again after each change of pedal, page or assignment. A change of pedal or
 * assignment also decides whether Calibrate is offered.
 */
#include "viewmodels/midi_templates/pedals_settings_model.hpp"

#include "app/core/tables/template_name_tables.hpp"
#include "models/control_ids/control_ids.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/settings/settings_rows.hpp"

#include <type_traits>
#include <variant>

namespace vq::odr::renderer {
namespace {

using settings_rows::place;
using settings_rows::set_toggle;

constexpr int pedal_count = 4;
// Calibrate and the dialog's Cancel share slot 6, but on different button rows: the page's and the
// dialog's.
constexpr int calibrate_button = 6;
constexpr int done_button = 7;
constexpr int dialog_cancel_button = 6;
// Step 0 means no dialog, 1 and 2 ask for the upper and lower pedal positions, and 3 reports the
// end.
constexpr std::int8_t calibration_completed = 3;
// A continuous pedal has a settings and an assign page, a switch pedal a settings page and one
// each for tip and ring. Rows are found by adding the page to the first index of their group, so
// the row indices of a group must be consecutive and in page order.
constexpr std::size_t continuous_pages = 2;
constexpr std::size_t switch_pages = 3;

// The keyboard's push, left and right.
const LinkedControls text_linked_controls{LinkedControl{5, -1}, LinkedControl{5, 1}};

// The position in items is the value later passed to setDiscreteValue, so the order of the names
// has to match the numbers used there.
void place_menu(ErpRowModel& row, int slot, const QString& name, const QString& section, const QStringList& items)
{
    place(row, slot, name, section, new CollapsedMenuErpValueModel, true)->setItemsAndIcons(items, {});
}

void place_toggle(ErpRowModel& row, int slot, const QString& name, const QString& on, const QString& off, bool visible)
{
    place(row, slot, name, QStringLiteral("SETTINGS"), new ToggleErpValueModel, visible)->setOnOffStrings(on, off);
}

// 128 values cover a MIDI data byte, 0 to 127.
void place_number(ErpRowModel& row, int slot, const QString& name, const QString& section, bool visible)
{
    place(row, slot, name, section, new NumberDisplayDiscreteErpValueModel(128), visible);
}

void place_channel(ErpRowModel& row, int slot)
{
    place(row, slot, QStringLiteral("Channel"), midi_section_title, new NumberDisplayDiscreteErpValueModel(1, 16),
          true);
}

void show(ErpRowModel& row, int slot, bool visible)
{
    row.parameter(slot)->setVisible(visible);
}

// Slot 6 of a switch row: the on value, or the bipolar increment step.
void set_sixth_slot(ErpRowModel& row, int values, int offset, bool bipolar, int value, const QString& name,
                    const QString& section)
{
    // Slot 6 is placed as a number display on both switch rows, which is what the cast relies on.
    // The range is set before the value, since a value such as 129 exists among 256 values but not
    // among the 128 left by another mode.
    ErpParameter* parameter = row.parameter(6);
    if (auto* number = qobject_cast<NumberDisplayDiscreteErpValueModel*>(parameter->value())) {
        number->setNumValues(values);
        number->setOffset(offset);
        number->setBipolar(bipolar);
        number->setValue(value);
    }
    parameter->setName(name);
    parameter->setSectionName(section);
    parameter->setVisible(true);
}

}  // namespace

PedalsSettingsModel::PedalsSettingsModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    dialog_ = new Dialog(this);
    screenModel_ = new ScreenViewModel(this);
    // The rows must exist before buildRows, which dereferences them, just as the dialog must exist
    // before updateCalibrationDialog.
    for (auto& erps : rows_) {
        erps = new ErpRowModel(this);
    }
    buildButtons();
    buildRows();
    dialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("OK"));
    updateCalibrationDialog();

    // No view state has been announced yet, so the first text is set directly; the connection
    // below handles later changes of pedal.
    screenModel_->setFocusedItemText(pedalName());
    connect(this, &PedalsSettingsModel::viewStateModelChanged, this, [this] {
        if (screenModel_) {
            screenModel_->setFocusedItemText(pedalName());
        }
    });
    screenModel_->setTextLinkedControls(text_linked_controls);
    // A new assignment can turn a continuous pedal into a switch pedal, which moves the page to a
    // different row object, so the row has to be read again.
    connect(this, &PedalsSettingsModel::assignmentChanged, this, &AbstractPageViewModel::erpRowModelChanged);
}

QString PedalsSettingsModel::pedalName() const
{
    static const std::array<QString, pedal_count> names{QStringLiteral("Sustain"), QStringLiteral("Expression"),
                                                        QStringLiteral("Assign 1"), QStringLiteral("Assign 2")};
    // The pedal number indexes the names directly: 2 gives "Assign 1". A number outside 0 to 3
    // gives an empty string.
    return state_.pedal >= 0 && state_.pedal < pedal_count ? names[static_cast<std::size_t>(state_.pedal)]
                                                           : QString();
}

void PedalsSettingsModel::buildButtons()
{
    ButtonViewModel* row = buttonRow_->defaultState();
    row->setDualButtonState(0, QStringLiteral("Pedals"), true, true, true);
    row->setButtonState(calibrate_button, QStringLiteral("Calibrate"), calibrateAvailable_, true, false);
    row->setButtonState(done_button, QStringLiteral("Done"), true, true, false);
}

void PedalsSettingsModel::buildRows()
{
    const QString& midi = midi_section_title;
    const QString& range = range_section_title;
    // Both settings rows share the slots for Mode and Invert; Swap exists on the continuous row
    // alone.
    const auto settings = [](ErpRowModel& row, bool withSwap) {
        place_menu(row, 0, QStringLiteral("Mode"), QStringLiteral("SETTINGS"), pedal_mode_names);
        place_toggle(row, 2, QStringLiteral("Invert"), QStringLiteral("On"), QStringLiteral("Off"), true);
        if (withSwap) {
            place_toggle(row, 4, QStringLiteral("Swap"), QStringLiteral("Tip"), QStringLiteral("Ring"), true);
        }
    };
    settings(*rows_[ContinuousSettings], true);
    settings(*rows_[SwitchSettings], false);

    ErpRowModel& assign = *rows_[ContinuousAssign];
    place_menu(assign, 0, QStringLiteral("Type"), QStringLiteral("ASSIGN"), pedal_continuous_assignment_names);
    place_channel(assign, 2);
    place_number(assign, 3, QStringLiteral("Number"), midi, true);
    place_number(assign, 4, QStringLiteral("From"), range, true);
    place_number(assign, 6, QStringLiteral("To"), range, true);

    // Tip and ring get identical layouts and differ in the section title. Slots that depend on the
    // message type or the mode start hidden, and applySwitchHalf shows, names and fills them.
    for (const auto& [index, section] : {std::pair{SwitchTip, QStringLiteral("ASSIGN TIP")},
                                         std::pair{SwitchRing, QStringLiteral("ASSIGN RING")}}) {
        ErpRowModel& half = *rows_[index];
        place_menu(half, 0, QStringLiteral("Type"), section, pedal_switch_assignment_names);
        place_channel(half, 1);
        place_number(half, 2, QStringLiteral("Number"), midi, false);
        place_menu(half, 3, QStringLiteral("Mode"), midi, button_behaviour_names);
        place_number(half, 4, QStringLiteral("Min"), QString(), true);
        place_number(half, 5, QStringLiteral("Max"), range, false);
        place_number(half, 6, QString(), QString(), false);
        place(half, 7, QStringLiteral("Wrap"), range, new ToggleErpValueModel, false)
            ->setOnOffStrings(QStringLiteral("True"), QStringLiteral("False"));
    }

    // As each page has its own row object, the row's page number is fixed here and never follows
    // the view state.
    for (std::size_t page = 0; page < continuous_pages; ++page) {
        rows_[ContinuousSettings + page]->setNumPages(static_cast<int>(continuous_pages));
        rows_[ContinuousSettings + page]->setCurrentPage(static_cast<int>(page));
    }
    for (std::size_t page = 0; page < switch_pages; ++page) {
        rows_[SwitchSettings + page]->setNumPages(static_cast<int>(switch_pages));
        rows_[SwitchSettings + page]->setCurrentPage(static_cast<int>(page));
    }
}

const midi_mappings::pedal_assignment* PedalsSettingsModel::currentAssignment() const
{
    // Null covers three cases: a pedal number out of range, a pedal missing from the map and an
    // entry without an assignment. The pointer leads into assignments_, so it must not be kept
    // across setPedalAssignments.
    if (state_.pedal < 0 || state_.pedal >= pedal_count) {
        return nullptr;
    }
    const auto found = assignments_.find(pmx_mk3::pedal_connected_property(static_cast<std::size_t>(state_.pedal)));
    return found != assignments_.end() && found->second ? &*found->second : nullptr;
}

ErpRowModel* PedalsSettingsModel::currentRow() const
{
    const midi_mappings::pedal_assignment* assignment = currentAssignment();
    // A pedal without an assignment is treated like a continuous one. Page 2 thus yields the third
    // switch row for a switch pedal, but null for a continuous or unassigned pedal, which have
    // pages 0 and 1.
    const bool switchPedal = assignment && std::holds_alternative<midi_mappings::pedal_switch_configuration>(*assignment);
    const std::size_t pages = switchPedal ? switch_pages : continuous_pages;
    if (state_.page < 0 || static_cast<std::size_t>(state_.page) >= pages) {
        return nullptr;
    }
    return rows_[(switchPedal ? SwitchSettings : ContinuousSettings) + static_cast<std::size_t>(state_.page)];
}

void PedalsSettingsModel::setPedalAssignments(const assignments& map)
{
    if (map == assignments_) {
        return;
    }
    // The map is stored first because the following calls look up the current assignment in it.
    // Availability comes before updateButtons, which copies the flag to the button.
    assignments_ = map;
    updateCalibrateAvailable();
    updateButtons();
    applyAssignment();
}

void PedalsSettingsModel::setViewState(const pedal_view_state& state)
{
    const pedal_view_state old = state_;
    // A new pedal may change the row, the screen-reader text and the Calibrate button; a new page
    // changes the row but not the button. When pedal and page both stay, as when calibration goes
    // from step 1 to 2, the row is not announced again.
    if (state.pedal != old.pedal) {
        state_ = state;
        emit viewStateModelChanged();
        updateCalibrateAvailable();
        emit erpRowModelChanged();
    } else if (state.page == old.page) {
        if (state == old) {
            return;
        }
        state_ = state;
        emit viewStateModelChanged();
    } else {
        state_ = state;
        emit viewStateModelChanged();
        emit erpRowModelChanged();
    }
    // Compared with the saved copy, since state_ already holds the new step.
    if (state_.calibration_step != old.calibration_step) {
        updateCalibrationDialog();
    }
    updateButtons();
    // Before the first assignments arrive the rows keep the look buildRows gave them.
    if (!assignments_.empty()) {
        applyAssignment();
    }
}

void PedalsSettingsModel::updateCalibrateAvailable()
{
    const midi_mappings::pedal_assignment* assignment = currentAssignment();
    // Only continuous pedals can be calibrated. The signal below goes out even when the flag stays
    // the same, because two continuous assignments can still differ in content, and the
    // constructor forwards it as a row change.
    calibrateAvailable_ =
        assignment && std::holds_alternative<midi_mappings::pedal_continuous_configuration>(*assignment);
    emit assignmentChanged();
}

void PedalsSettingsModel::updateButtons()
{
    if (buttonRow_ && buttonRow_->defaultState()) {
        buttonRow_->defaultState()->setButtonVisible(calibrate_button, calibrateAvailable_);
    }
}

void PedalsSettingsModel::updateCalibrationDialog()
{
    if (!dialog_) {
        return;
    }
    const std::int8_t step = state_.calibration_step;
    if (ButtonViewModel* buttons = dialog_->buttonRowModel()) {
        // Once calibration is completed there is nothing left to cancel, so OK remains alone;
        // other steps bring Cancel back.
        buttons->setButtonVisible(dialog_cancel_button, step != calibration_completed);
    }
    switch (step) {
    case 1:
        dialog_->setScreenText(QStringLiteral("Move the pedal all the way up, then press OK."), QString());
        break;
    case 2:
        dialog_->setScreenText(QStringLiteral("Move the pedal all the way down, then press OK."), QString());
        break;
    case calibration_completed:
        dialog_->setScreenText(QStringLiteral("Pedal calibration is completed."), QString());
        break;
    // Step 0 keeps the last text and just closes the dialog through setShowing below.
    default:
        break;
    }
    dialog_->setShowing(step != 0);
}

void PedalsSettingsModel::applyAssignment()
{
    const midi_mappings::pedal_assignment* assignment = currentAssignment();
    // currentRow shows the continuous settings row on page 0 of an unassigned pedal, so that row
    // is the one to clear: Mode goes to 0, and Invert and Swap are hidden. applyContinuous shows
    // them again.
    if (!assignment) {
        ErpRowModel& settings = *rows_[ContinuousSettings];
        settings.setDiscreteValue(0, 0);
        show(settings, 2, false);
        show(settings, 4, false);
        return;
    }
    if (const auto* continuous = std::get_if<midi_mappings::pedal_continuous_configuration>(assignment)) {
        applyContinuous(*continuous);
    } else {
        // std::get throws for any other alternative, so a further kind of pedal configuration
        // would need its own branch here.
        applySwitch(std::get<midi_mappings::pedal_switch_configuration>(*assignment));
    }
}

void PedalsSettingsModel::applyContinuous(const midi_mappings::pedal_continuous_configuration& pedal)
{
    // Mode position 1 stands for a continuous pedal, as 0 does for none and 2 for a switch.
    if (state_.page == 0) {
        ErpRowModel& settings = *rows_[ContinuousSettings];
        settings.setDiscreteValue(0, 1);
        set_toggle(settings, 2, pedal.configuration.invert);
        set_toggle(settings, 4, pedal.configuration.swap_tip_ring);
        show(settings, 2, true);
        show(settings, 4, true);
        return;
    }
    if (state_.page != 1) {
        return;
    }
    ErpRowModel& assign = *rows_[ContinuousAssign];
    const midi_mappings::channel_assignment& message = pedal.mapping.assignment;
    const midi_mappings::range& range = std::get<midi_mappings::range>(pedal.mapping.behaviour);
    // The variant's alternative number serves as the menu position, so reordering the message
    // types means reordering pedal_continuous_assignment_names as well.
    assign.setDiscreteValue(0, static_cast<int>(message.index()));
    show(assign, 2, true);
    std::visit(
        [&assign, &range](const auto& kind) {
            using kind_type = std::decay_t<decltype(kind)>;
            // A control change shows Number, From and To: controller 11 over 0 to 127 puts 11, 0
            // and 127 into slots 3, 4 and 6. Pitch bend hides all three and leaves Type and
            // Channel; the other messages hide just Number. The compile-time branch means only cc
            // has to have a midi_cc_number.
            constexpr bool control_change = std::is_same_v<kind_type, midi_mappings::cc>;
            constexpr bool pitch_bend = std::is_same_v<kind_type, midi_mappings::pitch_bend>;
            if constexpr (control_change) {
                assign.setDiscreteValue(3, kind.midi_cc_number);
            }
            assign.setDiscreteValue(2, kind.midi_channel);
            if constexpr (!pitch_bend) {
                assign.setDiscreteValue(4, range.min);
                assign.setDiscreteValue(6, range.max);
            }
            show(assign, 3, control_change);
            show(assign, 4, !pitch_bend);
            show(assign, 6, !pitch_bend);
        },
        message);
}

void PedalsSettingsModel::applySwitch(const midi_mappings::pedal_switch_configuration& pedal)
{
    switch (state_.page) {
    case 0: {
        ErpRowModel& settings = *rows_[SwitchSettings];
        settings.setDiscreteValue(0, 2);
        set_toggle(settings, 2, pedal.configuration.invert);
        show(settings, 2, true);
        show(*rows_[ContinuousSettings], 4, false);
        break;
    }
    // Pages 1 and 2 go through the same routine and differ in the half of the mapping and the row
    // it fills.
    case 1:
        applySwitchHalf(*rows_[SwitchTip], pedal.mapping_tip);
        break;
    case 2:
        applySwitchHalf(*rows_[SwitchRing], pedal.mapping_ring);
        break;
    default:
        break;
    }
}

void PedalsSettingsModel::applySwitchHalf(ErpRowModel& row, const midi_mappings::switch_mapping& half)
{
    // Message type and mode are independent, so each has its own visit: the type governs the
    // channel and number in slots 1 and 2, the mode governs slots 4 to 7. Both menus take the
    // variant's alternative number as position.
    row.setDiscreteValue(0, static_cast<int>(half.assignment.index()));
    show(row, 1, true);
    row.setDiscreteValue(3, static_cast<int>(half.behaviour.index()));
    std::visit(
        [&row](const auto& kind) {
            using kind_type = std::decay_t<decltype(kind)>;
            constexpr bool control_change = std::is_same_v<kind_type, midi_mappings::cc>;
            if constexpr (control_change) {
                row.setDiscreteValue(2, kind.midi_cc_number);
            }
            row.setDiscreteValue(1, kind.midi_channel);
            show(row, 2, control_change);
        },
        half.assignment);
    const auto name = [&row](int slot, const QString& text, const QString& section) {
        row.parameter(slot)->setName(text);
        row.parameter(slot)->setSectionName(section);
    };
    std::visit(
        [&row, &name](const auto& mode) {
            using mode_type = std::decay_t<decltype(mode)>;
            const QString& value_section = value_section_title;
            const QString& range = range_section_title;
            // The row keeps what the previous mode left, so each branch sets visibility for slots
            // 5, 6 and 7 as well as the label of slot 4. Toggle and gate need two values, off in
            // slot 4 and on in slot 6.
            if constexpr (std::is_same_v<mode_type, midi_mappings::toggle> ||
                          std::is_same_v<mode_type, midi_mappings::gate>) {
                row.setDiscreteValue(4, mode.off);
                name(4, off_label, value_section);
                set_sixth_slot(row, 128, 0, false, mode.on, on_label, value_section);
                show(row, 5, false);
                show(row, 7, false);
            } else if constexpr (std::is_same_v<mode_type, midi_mappings::trigger>) {
                // A trigger sends one value, so slot 4 carries it and the three slots after it
                // that belong to other modes are hidden.
                row.setDiscreteValue(4, mode.value);
                name(4, value_label, midi_section_title);
                show(row, 5, false);
                show(row, 6, false);
                show(row, 7, false);
            } else {
                // Takes every remaining mode, so a mode added to the variant must have min, max,
                // step and wrap or get a branch of its own to compile.
                row.setDiscreteValue(4, mode.min);
                name(4, min_label, range);
                row.setDiscreteValue(5, mode.max);
                row.parameter(5)->setSectionName(range);
                // The step can be negative while the slot counts from 0, so 128 is added and the
                // offset of -128 takes it off again: a step of -1 is stored as 127, 0 as 128 and 1
                // as 129.
                set_sixth_slot(row, 256, -128, true, mode.step + 128, step_label, range);
                set_toggle(row, 7, mode.wrap);
                show(row, 5, true);
                show(row, 7, true);
            }
        },
        half.behaviour);
}

}  // namespace vq::odr::renderer
