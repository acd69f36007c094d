#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <optional>

// The Touchstrip & Wheels tab of the MIDI template editor: one page each for
// the touch strip, the pitch wheel and the modulation wheel, showing on the
// encoder row which MIDI message the control sends (type, channel, number
// and range). GUI thread.
namespace vq::odr::renderer {

class TouchstripWheelsSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpRowModel* erpRowModel READ erpRows CONSTANT)
    Q_PROPERTY(bool isTouchstripPage READ isTouchstripPage NOTIFY viewStateModelChanged FINAL)
    Q_PROPERTY(bool isPitchWheelPage READ isPitchWheelPage NOTIFY viewStateModelChanged FINAL)
    Q_PROPERTY(bool isModWheelPage READ isModWheelPage NOTIFY viewStateModelChanged FINAL)

public:
    using assignments = std::map<vq::symbol, std::optional<midi_mappings::continuous_mapping>>;

    explicit TouchstripWheelsSettingsModel(QObject* parent = nullptr);

    QObject* erpRowModel() const override { return erpRow_; }
    QObject* screenModel() const override { return screenModel_; }
    ErpRowModel* erpRows() const { return erpRow_; }

    bool isTouchstripPage() const { return page_ == 0; }
    bool isPitchWheelPage() const { return page_ == 1; }
    bool isModWheelPage() const { return page_ == 2; }
    int currentPage() const { return page_; }

    // Each does nothing while the map is the same.
    void setTouchstripAssignments(const assignments& map);
    void setWheelAssignments(const assignments& map);
    // 0 touch strip, 1 pitch wheel, 2 modulation wheel.
    void setCurrentPage(std::int8_t page);

signals:
    void viewStateModelChanged();

private:
    void buildRow();
    void refresh();
    const std::optional<midi_mappings::continuous_mapping>& shownAssignment() const;

    std::int8_t page_ = 0;
    assignments touchstripMap_;
    assignments wheelMap_;
    std::optional<midi_mappings::continuous_mapping> touchstrip_;
    std::optional<midi_mappings::continuous_mapping> modWheel_;
    std::optional<midi_mappings::continuous_mapping> pitchWheel_;
    QPointer<ScreenViewModel> screenModel_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
