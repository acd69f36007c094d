#include "viewmodels/midi_templates/midi_template_editor_model.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {

MidiTemplateEditorModel::MidiTemplateEditorModel(QObject* parent) : AbstractPageViewModel(parent)
{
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
