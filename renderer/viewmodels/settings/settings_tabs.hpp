#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The two smallest tabs of the settings page. GUI thread.
namespace vq::odr::renderer {

// Leads on to the MIDI template pages: only its tab button.
class AccessMidiTemplateModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    explicit AccessMidiTemplateModel(QObject* parent = nullptr);
    QObject* buttonRowModel() const override { return buttonRow_; }

private:
    QPointer<PageButtonViewModel> buttonRow_;
};

// Whether usage data may be collected, as a yes/no toggle.
class UsageDataModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpParameter* dataTrackingParam READ dataTrackingParam CONSTANT FINAL)

public:
    explicit UsageDataModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* erpRowModel() const override { return erpRow_; }
    ErpParameter* dataTrackingParam() const { return erpRow_ ? erpRow_->parameter(0) : nullptr; }
    void setTrackingEnabled(bool enabled);

private:
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
