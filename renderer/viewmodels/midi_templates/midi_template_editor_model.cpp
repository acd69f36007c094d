/*
 * Runs the template editor page as a switchboard over five tab models held as members. The stored
 * editor_tab picks the tab whose rows, dialog and screen-reader model the page hands out.
 * setViewState splits the client's selection among the tabs, and setTemplateData hands them the
 * parts of the active template. Signals of a hidden tab are dropped, and announceTab makes up for
 * them when the tab changes.
 */
#include "viewmodels/midi_templates/midi_template_editor_model.hpp"

#include "board/leds/led_colors.hpp"
#include "viewmodels/store_and_notify.hpp"

#include <spdlog/spdlog.h>

#include <optional>

namespace vq::odr::renderer {

namespace {

constexpr int done_button = 7;

}  // namespace

// ownRow_ is built from ownButtons_, which works because the class declares ownButtons_ first:
// members are initialised in declaration order, whatever the order written here.
MidiTemplateEditorModel::MidiTemplateEditorModel(QObject* parent)
    : AbstractPageViewModel(parent),
      ownButtons_(new ButtonViewModel),
      ownRow_(new PageButtonViewModel(ownButtons_, nullptr, this))
{
    // "Done" is the same on every tab, so it is set once; slot 0 depends on the tab and is filled
    // in by buttonRowModel.
    ownButtons_->setButtonState(done_button, QStringLiteral("Done"), true, true, false);
    forward(buttonsAndKnobs_);
    forward(pedals_);
    forward(touchstripWheels_);
    forward(keyzones_);
    forward(general_);
}

void MidiTemplateEditorModel::forward(AbstractPageViewModel& tab)
{
    // Turns a base class signal into a slot that emits the same signal on the page. The shown tab
    // is looked up when the signal arrives, not when it is connected, so these connections serve
    // through all tab changes.
    const auto whileShown = [this, &tab](void (AbstractPageViewModel::*changed)()) {
        return [this, &tab, changed] {
            if (shownTab() == &tab) {
                emit(this->*changed)();
            }
        };
    };
    connect(&tab, &AbstractPageViewModel::buttonRowModelChanged, this,
            whileShown(&AbstractPageViewModel::buttonRowModelChanged));
    connect(&tab, &AbstractPageViewModel::erpRowModelChanged, this,
            whileShown(&AbstractPageViewModel::erpRowModelChanged));
    connect(&tab, &AbstractPageViewModel::dialogChanged, this, whileShown(&AbstractPageViewModel::dialogChanged));
    connect(&tab, &AbstractPageViewModel::screenModelChanged, this,
            whileShown(&AbstractPageViewModel::screenModelChanged));
}

QString MidiTemplateEditorModel::tabName(Tab tab)
{
    switch (tab) {
    case Tab::ButtonsAndKnobs:
        return QStringLiteral("Buttons & Knobs");
    case Tab::Pedals:
        return QStringLiteral("Pedals");
    case Tab::TouchstripAndWheels:
        return QStringLiteral("Touchstrip & Wheels");
    case Tab::Keyzones:
        return QStringLiteral("Keyzones");
    case Tab::General:
        return QStringLiteral("General");
    }
    return {};
}

QObject* MidiTemplateEditorModel::buttonRowModel() const
{
    const AbstractPageViewModel* shown = shownTab();
    if (QObject* own = shown ? shown->buttonRowModel() : nullptr) {
        return own;
    }
    const auto tab = static_cast<Tab>(state_.editor_tab);
    if (ownButtons_) {
        // The label is renewed on each read, so this const getter changes the shared row object.
        // On Pedals both arrows are on, on General just the left one.
        ownButtons_->setDualButtonState(0, tabName(tab), true, tab != Tab::ButtonsAndKnobs, tab != Tab::General);
    }
    return ownRow_;
}

const AbstractPageViewModel* MidiTemplateEditorModel::shownTab() const
{
    switch (static_cast<Tab>(state_.editor_tab)) {
    case Tab::ButtonsAndKnobs:
        return &buttonsAndKnobs_;
    case Tab::Pedals:
        return &pedals_;
    case Tab::TouchstripAndWheels:
        return &touchstripWheels_;
    case Tab::Keyzones:
        return &keyzones_;
    case Tab::General:
        return &general_;
    }
    return nullptr;
}

QObject* MidiTemplateEditorModel::erpRowModel() const
{
    const AbstractPageViewModel* shown = shownTab();
    return shown ? shown->erpRowModel() : nullptr;
}

QObject* MidiTemplateEditorModel::dialog() const
{
    const Tab shown = static_cast<Tab>(state_.editor_tab);
    // Both tabs are among shownTab's cases, so its result cannot be null here.
    return shown == Tab::ButtonsAndKnobs || shown == Tab::Pedals ? shownTab()->dialog() : nullptr;
}

QObject* MidiTemplateEditorModel::screenModel() const
{
    const AbstractPageViewModel* shown = shownTab();
    return shown && shown != &general_ ? shown->screenModel() : nullptr;
}

void MidiTemplateEditorModel::setTemplateName(const QString& name)
{
    store_and_notify(this, templateName_, name, &MidiTemplateEditorModel::templateNameChanged);
}

namespace {

// The page being moved counts only while it moves.
midi_templates_view_state_model compared(midi_templates_view_state_model state)
{
    // state is a copy, so the caller's state and the stored one keep their value. With no move
    // running, two states that differ just in moved_page, say 2 and 5, compare equal and
    // setViewState returns early.
    if (!state.page_move_in_progress) {
        state.moved_page = 0;
    }
    return state;
}

buttons_and_knobs_view_state buttons_and_knobs_part(const midi_templates_view_state_model& state)
{
    // Filled by position, so the order has to match the struct's fields. The empty optional says
    // that no page is being moved.
    return {state.property_page,
            state.property_page_count,
            state.template_page,
            state.template_page_count,
            state.layer,
            state.control,
            state.page_move_in_progress ? std::optional(state.moved_page) : std::nullopt,
            state.delete_page_confirmation};
}

}  // namespace

void MidiTemplateEditorModel::setTab(Tab tab)
{
    const auto shown = static_cast<midi_template_editor_tab>(tab);
    if (shown == state_.editor_tab) {
        return;
    }
    // Replaces the tab alone; the tab models are not told. The next setViewState with a different
    // state overwrites this choice too, as it replaces state_ as a whole.
    state_.editor_tab = shown;
    announceTab();
    emit viewStateModelChanged();
}

void MidiTemplateEditorModel::announceTab()
{
    emit buttonRowModelChanged();
    emit dialogChanged();
    emit screenModelChanged();
    emit erpRowModelChanged();
}

void MidiTemplateEditorModel::setViewState(const midi_templates_view_state_model& state)
{
    if (compared(state) == compared(state_)) {
        return;
    }
    // The old tab is kept to decide whether announceTab is due. state_ is replaced before the tabs
    // are told, so signals they send meanwhile are judged by the new tab.
    const midi_template_editor_tab oldTab = state_.editor_tab;
    state_ = state;
    buttonsAndKnobs_.setViewState(buttons_and_knobs_part(state_));
    pedals_.setViewState(pedal_view_state{static_cast<std::int8_t>(state_.pedal),
                                          static_cast<std::int8_t>(state_.pedal_property_page), 0,
                                          static_cast<std::int8_t>(state_.calibration_step)});
    touchstripWheels_.setCurrentPage(static_cast<std::int8_t>(state_.strip_or_wheel));
    keyzones_.setSelectedZone(state_.keyzone);
    if (state_.editor_tab != oldTab) {
        announceTab();
    }
    emit viewStateModelChanged();
}

void MidiTemplateEditorModel::setTemplateData(const odr::pmx::settings::settings_model_data& settings)
{
    const auto index = settings.find_midi_template_index(settings.active_midi_template);
    if (!index) {
        spdlog::warn("MidiTemplateEditorModel: no template named \"{}\" to edit", settings.active_midi_template);
        return;
    }
    const midi_mappings::midi_template& edited = settings.midi_templates[*index];
    buttonsAndKnobs_.setTemplate(edited);
    pedals_.setPedalAssignments(edited.pedal_assignments);
    touchstripWheels_.setWheelAssignments(edited.wheel_assignments);
    touchstripWheels_.setTouchstripAssignments(edited.touchstrip_assignments);
    general_.setTemplateData(edited, settings);
    // The template's colour, else the device's, else Blue.
    constexpr std::uint8_t fallback_color_code = 11;
    const std::uint8_t deviceColor = led_color_code_from_symbol(settings.global_led_color).value_or(fallback_color_code);
    const std::uint8_t color = led_color_code_from_symbol(edited.color).value_or(deviceColor);
    // Colour and velocity curve travel in one 16 bit number, the colour in the low byte and the
    // curve above it: colour 11 with curve 2 gives 11 + 2 * 256 = 523.
    keyzones_.setKeyzones(edited.keyboard_assignments,
                          static_cast<std::uint16_t>(color | static_cast<unsigned>(settings.velocity_curve) << 8));
    setTemplateName(QString::fromStdString(edited.template_name));
}

}  // namespace vq::odr::renderer
