#include "viewmodels/midi_templates/midi_template_editor_model.hpp"

#include "board/leds/led_colors.hpp"
#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {

namespace {

constexpr int done_button = 7;

}  // namespace

MidiTemplateEditorModel::MidiTemplateEditorModel(QObject* parent)
    : AbstractPageViewModel(parent),
      ownButtons_(new ButtonViewModel),
      ownRow_(new PageButtonViewModel(ownButtons_, nullptr, this))
{
    ownButtons_->setButtonState(done_button, QStringLiteral("Done"), true, true, false);
    forward(buttonsAndKnobs_);
    forward(pedals_);
    forward(touchstripWheels_);
    forward(keyzones_);
    forward(general_);
}

void MidiTemplateEditorModel::forward(AbstractPageViewModel& tab)
{
    const auto whileShown = [this, &tab](void (AbstractPageViewModel::*changed)()) {
        return [this, &tab, changed] {
            if (&shownTab() == &tab) {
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
    if (QObject* own = shownTab().buttonRowModel()) {
        return own;
    }
    if (ownButtons_) {
        ownButtons_->setDualButtonState(0, tabName(tab_), true, tab_ != Tab::ButtonsAndKnobs, tab_ != Tab::General);
    }
    return ownRow_;
}

const AbstractPageViewModel& MidiTemplateEditorModel::shownTab() const
{
    switch (tab_) {
    case Tab::Pedals:
        return pedals_;
    case Tab::TouchstripAndWheels:
        return touchstripWheels_;
    case Tab::Keyzones:
        return keyzones_;
    case Tab::General:
        return general_;
    case Tab::ButtonsAndKnobs:
    default:
        return buttonsAndKnobs_;
    }
}

void MidiTemplateEditorModel::setTemplateName(const QString& name)
{
    store_and_notify(this, templateName_, name, &MidiTemplateEditorModel::templateNameChanged);
}

void MidiTemplateEditorModel::setViewState(const midi_templates_view_state_model& state)
{
    setTab(state.editor_tab <= midi_template_editor_tab::general ? static_cast<Tab>(state.editor_tab)
                                                                  : Tab::ButtonsAndKnobs);
    buttonsAndKnobs_.buttonsAndKnobsSelector()->setCurrent(
        state.layer == 0 ? ButtonsAndKnobsSelector::Buttons : ButtonsAndKnobsSelector::Knobs, state.control);
    pedals_.setViewState(pedal_view_state{static_cast<std::int8_t>(state.pedal),
                                          static_cast<std::int8_t>(state.pedal_property_page), 0,
                                          static_cast<std::int8_t>(state.calibration_step)});
    touchstripWheels_.setCurrentPage(static_cast<std::int8_t>(state.strip_or_wheel));
    keyzones_.setSelectedZone(state.keyzone);
    buttonsAndKnobs_.setDeleteQuestion(state.delete_page_confirmation, state.template_page);
    if (state.template_page != templatePage_) {
        templatePage_ = state.template_page;
        showPageLabels();
    }
}

void MidiTemplateEditorModel::setTemplateData(const odr::pmx::settings::settings_model_data& settings)
{
    const auto index = settings.find_midi_template_index(settings.active_midi_template);
    if (!index) {
        return;
    }
    template_ = settings.midi_templates[*index];
    setTemplateName(QString::fromStdString(template_->template_name));
    pedals_.setPedalAssignments(template_->pedal_assignments);
    touchstripWheels_.setTouchstripAssignments(template_->touchstrip_assignments);
    touchstripWheels_.setWheelAssignments(template_->wheel_assignments);
    general_.setTemplateData(*template_, settings);
    // The template's colour, else the device's, else Blue.
    constexpr std::uint8_t fallback_color_code = 11;
    const std::uint8_t deviceColor = led_color_code_from_symbol(settings.global_led_color).value_or(fallback_color_code);
    const std::uint8_t color = led_color_code_from_symbol(template_->color).value_or(deviceColor);
    keyzones_.setKeyzones(template_->keyboard_assignments,
                          static_cast<std::uint16_t>(color | static_cast<unsigned>(settings.velocity_curve) << 8));
    showPageLabels();
}

void MidiTemplateEditorModel::showPageLabels()
{
    if (!template_) {
        return;
    }
    ButtonsAndKnobsSelector& selector = *buttonsAndKnobs_.buttonsAndKnobsSelector();
    const midi_mappings::midi_template_page* page =
        templatePage_ < template_->pages.size() ? &template_->pages[templatePage_] : nullptr;
    for (int control = 1; control <= ButtonsAndKnobsSelector::controlCount; ++control) {
        const auto position = static_cast<std::size_t>(control - 1);
        const bool knob = page && page->knobs[position];
        selector.setKnobLabel(control, knob ? QString::fromStdString(page->knobs[position]->label) : QString());
        const bool button = page && page->buttons && (*page->buttons)[position];
        selector.setButtonLabel(control, button ? QString::fromStdString((*page->buttons)[position]->label) : QString());
    }
}

void MidiTemplateEditorModel::setTab(Tab tab)
{
    if (tab == tab_) {
        return;
    }
    tab_ = tab;
    emit viewStateModelChanged();
    emit buttonRowModelChanged();
    emit erpRowModelChanged();
    emit dialogChanged();
    emit screenModelChanged();
}

}  // namespace vq::odr::renderer
