#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model_data.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// The General tab of the MIDI template editor: the template's preferred
// MIDI output port and its colour on the first and third encoders, each
// "Global (…)" with the device's setting while the template leaves it to
// the device. Display only. GUI thread.
namespace vq::odr::renderer {

class MidiTemplateGeneralSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpRowModel* erpRowModel READ erpRows CONSTANT FINAL)

public:
    explicit MidiTemplateGeneralSettingsModel(QObject* parent = nullptr);

    QObject* erpRowModel() const override { return erpRow_; }
    ErpRowModel* erpRows() const { return erpRow_; }

    // Refreshes the two encoders when any value they show changed.
    void setTemplateData(const midi_mappings::midi_template& midiTemplate,
                         const odr::pmx::settings::settings_model_data& settings);

private:
    void buildRows();
    void refresh();
    QString outputPortText() const;
    QString colorText() const;

    std::optional<std::uint8_t> outputPreference_;
    int deviceOutputPort_ = 0;
    std::uint8_t deviceColorCode_ = 0;
    std::optional<std::uint8_t> templateColorCode_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
