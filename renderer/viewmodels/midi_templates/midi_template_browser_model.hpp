#pragma once

#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "models/settings/settings_model_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/midi_templates/midi_template_list_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The MIDI template browser page: the user's templates, New, Edit,
// Duplicate, Delete, Rename, Import, Export and Load on the display buttons,
// an export mode in which templates are ticked, the highlighted template's
// name on the eighth encoder and the import, export and delete dialogs. The
// MIDI templates client decides everything; the page shows its view state
// and the settings' template list. GUI thread.
namespace vq::odr::renderer {

class MidiTemplateBrowserModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(MidiTemplateBrowser)
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(MidiTemplateListModel* midiTemplates READ midiTemplates CONSTANT FINAL)
    Q_PROPERTY(bool exportMode READ exportMode NOTIFY exportModeChanged)

public:
    explicit MidiTemplateBrowserModel(QObject* parent = nullptr);

    MidiTemplateListModel* midiTemplates() { return &templates_; }
    bool exportMode() const { return exportMode_; }
    bool importExportAvailable() const { return importExportAvailable_; }
    bool anySelectedToExport() const { return anySelectedToExport_; }

    // The export row in export mode, the default row otherwise.
    QObject* buttonRowModel() const override;
    QObject* erpRowModel() const override { return erpRow_; }
    // A running import or export first, else the delete dialog.
    QObject* dialog() const override;
    QObject* screenModel() const override { return screenModel_; }

    // The settings' templates; the active one is found by its name.
    void setTemplateList(const odr::pmx::settings::settings_model_data& settings);
    void setViewState(const midi_templates_view_state_model& state);

signals:
    void importExportAvailableChanged();
    void exportModeChanged();
    void anySelectedToExportChanged();

private:
    ButtonViewModel* defaultButtons() const;
    ButtonViewModel* exportButtons() const;
    void buildDefaultRow();
    void buildExportRow();
    void buildDialogs();
    void updateDefaultRow();
    void updateExportRow();
    void updateDeleteDialogText();
    void showHighlightedName();
    void followExportMode();

    MidiTemplateListModel templates_;
    QPointer<PageButtonViewModel> defaultRow_;
    QPointer<PageButtonViewModel> exportRow_;
    QPointer<ErpRowModel> erpRow_;
    QPointer<ScreenViewModel> screenModel_;
    QPointer<Dialog> importDialog_;
    QPointer<Dialog> exportDialog_;
    QPointer<Dialog> deleteDialog_;
    bool importExportAvailable_ = false;
    bool exportMode_ = false;
    bool anySelectedToExport_ = false;
    bool highlightedIsTicked_ = false;
};

}  // namespace vq::odr::renderer
