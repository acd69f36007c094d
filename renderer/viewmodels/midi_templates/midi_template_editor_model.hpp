#pragma once

#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "models/settings/settings_model_data.hpp"
#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"
#include "viewmodels/midi_templates/keyzones_settings_model.hpp"
#include "viewmodels/midi_templates/midi_template_general_settings_model.hpp"
#include "viewmodels/midi_templates/pedals_settings_model.hpp"
#include "viewmodels/midi_templates/touchstrip_wheels_settings_model.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The MIDI template editor page: the edited template's name, the tab shown
// and one model per tab. The page's button row, encoder row, dialog and
// screen-reader model are those of the tab shown. GUI thread.
namespace vq::odr::renderer {

class MidiTemplateEditorModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString templateName READ templateName NOTIFY templateNameChanged)
    Q_PROPERTY(int tab READ tab NOTIFY viewStateModelChanged)
    Q_PROPERTY(ButtonsAndKnobsSettingsModel* buttonsAndKnobsSettingsModel READ buttonsAndKnobsSettingsModel CONSTANT)
    Q_PROPERTY(PedalsSettingsModel* pedalsSettingsModel READ pedalsSettingsModel CONSTANT)
    Q_PROPERTY(TouchstripWheelsSettingsModel* touchstripWheelsSettingsModel READ touchstripWheelsSettingsModel CONSTANT)
    Q_PROPERTY(KeyzonesSettingsModel* keyzonesSettingsModel READ keyzonesSettingsModel CONSTANT)
    Q_PROPERTY(MidiTemplateGeneralSettingsModel* generalTemplateSettingsModel READ generalTemplateSettingsModel CONSTANT)

public:
    enum class Tab : std::uint8_t { ButtonsAndKnobs = 0, Pedals = 1, TouchstripAndWheels = 2, Keyzones = 3, General = 4 };
    Q_ENUM(Tab)

    explicit MidiTemplateEditorModel(QObject* parent = nullptr);

    // "Buttons & Knobs" ... "General"; empty for a value outside the tabs.
    static QString tabName(Tab tab);

    QString templateName() const { return templateName_; }
    int tab() const { return static_cast<int>(state_.editor_tab); }
    ButtonsAndKnobsSettingsModel* buttonsAndKnobsSettingsModel() { return &buttonsAndKnobs_; }
    PedalsSettingsModel* pedalsSettingsModel() { return &pedals_; }
    TouchstripWheelsSettingsModel* touchstripWheelsSettingsModel() { return &touchstripWheels_; }
    KeyzonesSettingsModel* keyzonesSettingsModel() { return &keyzones_; }
    MidiTemplateGeneralSettingsModel* generalTemplateSettingsModel() { return &general_; }

    // The tab's own row; on a tab without one, the editor's: the tab's name
    // between the arrows to the tabs beside it, and "Done".
    QObject* buttonRowModel() const override;
    // The shown tab's; none for a tab outside the five.
    QObject* erpRowModel() const override;
    // Only the Buttons & Knobs and the Pedals tabs ask questions.
    QObject* dialog() const override;
    // The General tab has no screen-reader model of its own.
    QObject* screenModel() const override;

    void setTemplateName(const QString& name);
    // Shows another tab, the tabs' selections as they are.
    void setTab(Tab tab);
    // The client's selection, handed to the tabs; an identical state
    // changes nothing. A change of tab announces the rows, dialog and
    // screen-reader model that come with it, before the state itself.
    void setViewState(const midi_templates_view_state_model& state);
    // The active template of the settings, handed to the tabs; settings
    // naming no template as active change nothing (logged).
    void setTemplateData(const odr::pmx::settings::settings_model_data& settings);

signals:
    void viewStateModelChanged();
    void templateNameChanged();

private:
    // Null for a tab outside the five.
    const AbstractPageViewModel* shownTab() const;
    // The rows, dialog and screen-reader model of a newly shown tab.
    void announceTab();
    // The tab's own announcements pass on while it is shown.
    void forward(AbstractPageViewModel& tab);

    midi_templates_view_state_model state_;
    QPointer<ButtonViewModel> ownButtons_;
    QPointer<PageButtonViewModel> ownRow_;
    QString templateName_;
    ButtonsAndKnobsSettingsModel buttonsAndKnobs_;
    PedalsSettingsModel pedals_;
    TouchstripWheelsSettingsModel touchstripWheels_;
    KeyzonesSettingsModel keyzones_;
    MidiTemplateGeneralSettingsModel general_;
};

}  // namespace vq::odr::renderer
