#pragma once

#include "models/parameters/parameter_value.hpp"
#include "models/parameters/plugin_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/parameter_page/vts_group_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <optional>

// The parameter page of the plug-in in focus in the host: its name,
// background picture and colours, and eight parameters at a time under the
// encoders, laid out in pages of sections. In the grouped layout the user
// picks a group on the display buttons (edit mode); otherwise the page shows
// the plug-in chain's row, and with Shift the chain's editing buttons,
// "Classic View" and "Edit". GUI thread.
namespace vq::odr::renderer {

using PluginPageData = models::parameter_page_plugin_data<protocol::device_asset_id>;
using PluginPageRecord = models::parameter_page_viewmodel_data<protocol::device_asset_id>;

// The sections of the page the address shows, the first one starting at the
// address's own slot.
models::layout_sections pageSections(const models::parameter_page_host_owned_viewstate& layout,
                                     const models::view_address& address);

class VTSParameterPageModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged FINAL)
    Q_PROPERTY(QUrl background READ background NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(QColor pluginColor READ pluginColor NOTIFY pluginColorChanged)
    Q_PROPERTY(QColor vtsControlColor READ vtsControlColor NOTIFY vtsControlColorChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY pluginDataEmptyChanged FINAL)
    Q_PROPERTY(bool hasBackgroundImage READ hasBackgroundImage NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(ErpRowModel* parameters READ parameters CONSTANT FINAL)
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged FINAL)

public:
    static constexpr int classic_view_button = 6;
    static constexpr int edit_button = 7;
    static constexpr int back_button = 7;

    // The chain is kept, not owned, and outlives the page.
    explicit VTSParameterPageModel(PluginChainModel* pluginChain, QObject* parent = nullptr);

    QObject* buttonRowModel() const override;
    QObject* erpRowModel() const override { return parameters_; }

    // A whole page: plug-in data, groups, the current page's parameters,
    // the layout type, the page count and whether both layouts exist.
    void setModel(const PluginPageRecord& record);
    // New plug-in data for the parameters already laid out.
    void setParameters(const PluginPageData& data);
    // Rebuilds the eight positions when the page changed or `force`.
    void setCurrentPage(int page, const models::layout_sections& sections,
                        const models::parameter_page_parameters& parameters, bool grouped, bool force);
    void setClassicViewAvailable(bool available);
    // Every position showing the parameter; its value model stays.
    void updateParameterValue(parameter_id id, const models::parameter_value& value);

    void setSelectedGroup(std::optional<std::uint8_t> group) { groups_->setSelectedGroup(group); }
    void setVisibleGroupIndex(int index) { groups_->setVisibleGroupIndex(index); }
    void setGroupNames(const std::vector<std::string>& names) { groups_->setGroupNames(names); }
    void setNumberOfPages(int count);
    // Absent colours show black (plug-in) or light grey (controls). Unless
    // forced, an equal colour is not announced; true when announced.
    bool setPluginColor(const std::optional<models::rgb_color>& color, bool force);
    bool setVtsControlColor(const std::optional<models::rgb_color>& color, bool force);

    QString name() const { return name_; }
    QUrl background() const { return background_; }
    QColor pluginColor() const { return pluginColor_; }
    QColor vtsControlColor() const { return vtsControlColor_; }
    bool isEmpty() const { return pluginDataEmpty_; }
    bool hasBackgroundImage() const { return !background_.isEmpty(); }
    ErpRowModel* parameters() const { return parameters_; }
    bool editMode() const;
    bool layoutType() const { return layoutType_; }
    VTSGroupModel& groups() const { return *groups_; }
    PageButtonViewModel* pageButtons() const { return pageButtons_; }
    PageButtonViewModel* groupPageButtons() const { return groupPageButtons_; }
    // The parameter each encoder position shows.
    std::optional<parameter_id> slotParameterId(int position) const;

signals:
    void nameChanged();
    void backgroundChanged();
    void pluginColorChanged();
    void vtsControlColorChanged();
    void layoutTypeChanged();
    void editModeChanged();
    void pluginDataEmptyChanged();

private:
    // Name, emptiness, colours and background; once one changed, the ones
    // after it are announced too.
    void setPluginData(const PluginPageData& data);
    bool storeColor(QColor& field, const QColor& color, bool force, void (VTSParameterPageModel::*changed)());
    bool setBackground(const std::optional<protocol::device_asset_id>& asset, bool force);
    void setLayoutType(bool grouped);
    void rebuildParameters(const models::layout_sections& sections,
                           const models::parameter_page_parameters& parameters);
    void updateParameterSlot(int position, const models::parameter_page_parameters& parameters);
    // The chain's DAW row while the DAW chain is active and focused, else
    // its host row with "Edit" on button 7.
    void syncPluginChainRow();
    void updateEditButtonVisible();
    void updateEditButtonChecked();
    void updatePageGroupName();
    ButtonViewModel* shiftRow() const;

    QString name_;
    QUrl background_;
    bool pluginDataEmpty_ = true;
    QColor pluginColor_;
    QColor vtsControlColor_;
    bool layoutType_ = false;
    QPointer<PluginChainModel> pluginChain_;
    QPointer<PageButtonViewModel> pageButtons_;
    QPointer<PageButtonViewModel> groupPageButtons_;
    QPointer<ErpRowModel> parameters_;
    VTSGroupModel* groups_ = nullptr;
    std::array<std::optional<parameter_id>, ErpRowModel::slot_count> slotParameterIds_{};
};

}  // namespace vq::odr::renderer
