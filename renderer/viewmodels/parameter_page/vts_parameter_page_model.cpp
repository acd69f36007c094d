/*
 * Turns host records into what the parameter page shows: eight encoder positions, the plug-in's
 * look and the button row. A record passes through setModel, which stores the plug-in data, then
 * the groups, then lays out the sections, each position remembering its parameter id in
 * slotParameterIds_. Later value updates find their positions through those ids, without the
 * layout. Edit mode is not stored but worked out from the layout type and the selected group, and
 * signals from both refresh the "Edit" button, the button row and the group name.
 */
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"

#include "models/parameters/view_navigation.hpp"
#include "viewmodels/erp/host_parameter_values.hpp"
#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <spdlog/spdlog.h>

#include <variant>

namespace vq::odr::renderer {

namespace {

QColor toColor(const std::optional<models::rgb_color>& color, QColor absent)
{
    return color ? QColor(color->r, color->g, color->b) : absent;
}

}  // namespace

// Only a grouped address trims the first section: with parameter_index 3 and five parameters, two
// remain and the next section starts at position 2. An index past the end empties the section
// instead of erasing beyond it.
models::layout_sections pageSections(const models::parameter_page_host_owned_viewstate& layout,
                                     const models::view_address& address)
{
    models::layout_sections sections = models::view_address_sections(layout, address);
    const auto* slot = std::get_if<models::vts2_view_address>(&address);
    if (slot != nullptr && !sections.empty()) {
        auto& first = sections.front().parameters;
        first.erase(first.begin(), first.begin() + std::min<std::size_t>(slot->parameter_index, first.size()));
    }
    return sections;
}

VTSParameterPageModel::VTSParameterPageModel(PluginChainModel* pluginChain, QObject* parent)
    : AbstractPageViewModel(parent), pluginChain_(pluginChain)
{
    pageButtons_ = new PageButtonViewModel(new ButtonViewModel, new ButtonViewModel, this);
    groupPageButtons_ = new PageButtonViewModel(new ButtonViewModel, nullptr, this);
    parameters_ = new ErpRowModel(this);
    groups_ = new VTSGroupModel(groupPageButtons_->defaultState(), this);

    connect(this, &VTSParameterPageModel::layoutTypeChanged, this, &VTSParameterPageModel::updateEditButtonChecked);
    connect(this, &VTSParameterPageModel::layoutTypeChanged, this, &VTSParameterPageModel::updateEditButtonVisible);
    connect(groups_, &VTSGroupModel::selectedGroupIndexChanged, this,
            &VTSParameterPageModel::updateEditButtonChecked);
    connect(groups_, &VTSGroupModel::groupNamesChanged, this, &VTSParameterPageModel::updateEditButtonVisible);

    ButtonViewModel* shift = shiftRow();
    if (pluginChain_) {
        // The chain's editing buttons, still owned by the chain.
        shift->setDualButton(0, pluginChain_->moveButton());
        shift->setButton(2, pluginChain_->bypassButton());
        shift->setButton(3, pluginChain_->removeButton());
        shift->setButton(4, pluginChain_->addButton());
    }
    shift->setButtonText(classic_view_button, QStringLiteral("Classic View"));
    shift->setButtonCheckable(classic_view_button, true);
    shift->setButtonText(edit_button, QStringLiteral("Edit"));
    shift->setButtonCheckable(edit_button, true);

    // Called once by hand, since the signal connected below reports only later changes.
    syncPluginChainRow();
    if (pluginChain_) {
        connect(pluginChain_, &PluginChainModel::vtsPluginChainChanged, this,
                &VTSParameterPageModel::syncPluginChainRow);
    }

    ButtonViewModel* back = groupPageButtons_->defaultState();
    back->setButtonText(back_button, QStringLiteral("Back"));
    back->setButtonVisible(back_button, true);
    back->setButtonEnabled(back_button, true);
    back->setButtonCheckable(back_button, false);

    // editModeChanged is passed on from the button's own signal, so a new editMode() is announced
    // only once updateEditButtonChecked has stored it in the button. The connection is to this
    // button object; putting another on the shift row later would cut it off.
    connect(shift->button(edit_button), &SingleScreenButton::checkedChanged, this,
            &VTSParameterPageModel::editModeChanged);
    connect(groups_, &VTSGroupModel::groupNamesChanged, this, &VTSParameterPageModel::updatePageGroupName);
    connect(groups_, &VTSGroupModel::selectedGroupIndexChanged, this, &VTSParameterPageModel::updatePageGroupName);
    connect(this, &VTSParameterPageModel::editModeChanged, this, &VTSParameterPageModel::updatePageGroupName);
}

QObject* VTSParameterPageModel::buttonRowModel() const
{
    return editMode() ? groupPageButtons_.data() : pageButtons_.data();
}

bool VTSParameterPageModel::editMode() const
{
    // The selected index is not checked against the group count here, so a selection past the
    // names still counts as edit mode.
    return layoutType_ && groups_->selectedGroupIndex() >= 0;
}

ButtonViewModel* VTSParameterPageModel::shiftRow() const
{
    return pageButtons_ ? pageButtons_->shiftState() : nullptr;
}

std::optional<parameter_id> VTSParameterPageModel::slotParameterId(int position) const
{
    return position >= 0 && position < ErpRowModel::slot_count ? slotParameterIds_[position] : std::nullopt;
}

void VTSParameterPageModel::setModel(const PluginPageRecord& record)
{
    const models::parameter_page_host_owned_viewstate& layout = record.host_owned_viewstate;
    const models::view_address& received = record.device_owned_viewstate.view_address;
    // The clamped address picks the page and its sections, while the groups and the layout type
    // follow the address as received.
    const models::view_address address = models::view_address_clamp(layout, received);
    const std::size_t pages = models::view_address_page_count(layout, address);

    setPluginData(record.plugin_data);
    // Groups go before setLayoutType, whose signal makes the "Edit" button read the group count
    // and the selection.
    groups_->setModel(layout, received);
    if (pages > 0 && parameters_) {
        const int page = static_cast<int>(models::view_address_page_index(layout, address).value_or(0));
        parameters_->setCurrentPage(page);
        rebuildParameters(pageSections(layout, address), record.plugin_data.parameters);
        setLayoutType(std::holds_alternative<models::vts2_view_address>(received));
    } else {
        // With no page to show, all eight positions lose their ids and are hidden; the current
        // page and the layout type stay as they were.
        rebuildParameters({}, record.plugin_data.parameters);
    }
    setNumberOfPages(static_cast<int>(std::min<std::size_t>(pages, INT32_MAX)));
    setClassicViewAvailable(layout.vts1_layout.has_value() && layout.vts2_layout.has_value());
}

void VTSParameterPageModel::setParameters(const PluginPageData& data)
{
    setPluginData(data);
    // The ids from the last rebuild are kept, so a position whose parameter was missing before
    // appears once the new data holds it.
    for (int position = 0; position < ErpRowModel::slot_count; ++position) {
        updateParameterSlot(position, data.parameters);
    }
}

void VTSParameterPageModel::setCurrentPage(int page, const models::layout_sections& sections,
                                           const models::parameter_page_parameters& parameters, bool grouped,
                                           bool force)
{
    if (parameters_) {
        // Read before the new page is stored, or the comparison below would never see a change.
        // For the same page without force, the sections and parameters passed in are ignored.
        const int shown = parameters_->currentPage();
        parameters_->setCurrentPage(page);
        if (force || page != shown) {
            rebuildParameters(sections, parameters);
        }
    }
    setLayoutType(grouped);
}

void VTSParameterPageModel::setClassicViewAvailable(bool available)
{
    if (ButtonViewModel* shift = shiftRow()) {
        shift->setButtonVisible(classic_view_button, available);
    }
}

void VTSParameterPageModel::setNumberOfPages(int count)
{
    if (parameters_) {
        parameters_->setNumPages(count);
    }
}

void VTSParameterPageModel::updateParameterValue(parameter_id id, const models::parameter_value& value)
{
    if (!parameters_) {
        return;
    }
    for (int position = 0; position < ErpRowModel::slot_count; ++position) {
        // A position without an id never equals one, so it is skipped. The loop goes on after a
        // match because a parameter may be on several positions.
        if (slotParameterIds_[position] != id) {
            continue;
        }
        if (BaseErpValueModel* model = parameters_->parameter(position)->value()) {
            applyHostValue(*model, value);
        }
    }
}

bool VTSParameterPageModel::setPluginColor(const std::optional<models::rgb_color>& color, bool force)
{
    // The field starts as an invalid QColor, which differs from black, so even an absent colour is
    // announced the first time.
    return storeColor(pluginColor_, toColor(color, QColor(0, 0, 0)), force, &VTSParameterPageModel::pluginColorChanged);
}

bool VTSParameterPageModel::setVtsControlColor(const std::optional<models::rgb_color>& color, bool force)
{
    return storeColor(vtsControlColor_, toColor(color, QColor(237, 237, 237)), force,
                      &VTSParameterPageModel::vtsControlColorChanged);
}

bool VTSParameterPageModel::storeColor(QColor& field, const QColor& color, bool force,
                                       void (VTSParameterPageModel::*changed)())
{
    if (!force && color == field) {
        return false;
    }
    field = color;
    emit(this->*changed)();
    return true;
}

void VTSParameterPageModel::setPluginData(const PluginPageData& data)
{
    // Grows into the force flag for the setters below: a new name re-announces both colours and
    // the background, while a new plug-in colour alone re-announces the control colour and the
    // background. The name itself is never forced and is announced only when it differs.
    bool changed = false;
    const bool empty = data.name.empty() && data.parameters.empty();
    if (empty != pluginDataEmpty_) {
        pluginDataEmpty_ = empty;
        emit pluginDataEmptyChanged();
        changed = true;
    }
    const QString name = from_utf8(data.name);
    if (name != name_) {
        name_ = name;
        emit nameChanged();
        changed = true;
    }
    const bool colorChanged = setPluginColor(data.plugin_color, changed);
    const bool controlChanged = setVtsControlColor(data.vts_control_color, changed || colorChanged);
    setBackground(data.background, changed || colorChanged || controlChanged);
}

bool VTSParameterPageModel::setBackground(const std::optional<protocol::device_asset_id>& asset, bool force)
{
    // No asset gives an empty URL, which hasBackgroundImage reports as no picture.
    const QUrl url = asset ? QUrl(QStringLiteral("image://vq_asset/%1").arg(asset->value()), QUrl::StrictMode)
                           : QUrl();
    if (!force && url == background_) {
        return false;
    }
    background_ = url;
    emit backgroundChanged();
    return true;
}

void VTSParameterPageModel::setLayoutType(bool grouped)
{
    if (grouped == layoutType_) {
        return;
    }
    // Stored before the signal, because its listeners work out edit mode from this field.
    layoutType_ = grouped;
    if (ButtonViewModel* shift = shiftRow()) {
        shift->setButtonChecked(classic_view_button, !grouped);
    }
    emit layoutTypeChanged();
}

void VTSParameterPageModel::rebuildParameters(const models::layout_sections& sections,
                                              const models::parameter_page_parameters& parameters)
{
    if (!parameters_) {
        return;
    }
    for (int position = 0; position < ErpRowModel::slot_count; ++position) {
        // The section holding this position, and the position inside it.
        const models::layout_section* section = nullptr;
        // Counts down through the sections: with sections of 3 and 5, position 4 is not below 3,
        // becomes 1, and lands on the second parameter of the second section. Empty sections are
        // passed over.
        std::size_t inside = static_cast<std::size_t>(position);
        for (const models::layout_section& candidate : sections) {
            if (inside < candidate.parameters.size()) {
                section = &candidate;
                break;
            }
            inside -= candidate.parameters.size();
        }
        const std::optional<models::layout_parameter>* shown =
            section != nullptr ? &section->parameters[inside] : nullptr;
        // Must be set before updateParameterSlot, which reads it. A blank place inside a section
        // has no id, so it is hidden but still gets its section's name.
        slotParameterIds_[position] =
            shown != nullptr && shown->has_value() ? std::optional(parameter_id((*shown)->id)) : std::nullopt;
        updateParameterSlot(position, parameters);
        ErpParameter& erp = *parameters_->parameter(position);
        if (section != nullptr) {
            erp.setSectionName(from_utf8(section->section_name));
        }
        if (slotParameterIds_[position]) {
            // Comes after updateParameterSlot, so the layout's name has the last word over
            // anything applied there.
            erp.setName(from_utf8((*shown)->name));
        }
    }
}

void VTSParameterPageModel::updateParameterSlot(int position, const models::parameter_page_parameters& parameters)
{
    if (!parameters_) {
        return;
    }
    ErpParameter& erp = *parameters_->parameter(position);
    const std::optional<parameter_id> id = slotParameterIds_[position];
    if (!id) {
        erp.setVisible(false);
        return;
    }
    const auto found = parameters.find(*id);
    // Unlike a blank place, an id without data is logged; the id stays, so later data can still
    // fill the position.
    if (found == parameters.end()) {
        spdlog::warn("VTSParameterPageModel::updateParameterSlot: Parameter with id: {} not found", id->value());
        erp.setVisible(false);
        return;
    }
    erp.setVisible(true);
    applyHostParameter(erp, found->second);
}

void VTSParameterPageModel::syncPluginChainRow()
{
    if (!pluginChain_ || !pageButtons_) {
        return;
    }
    if (pluginChain_->dawChainActive() && pluginChain_->dawChainFocused()) {
        pageButtons_->setDefaultState(pluginChain_->dawChainRow());
        return;
    }
    ButtonViewModel* hostRow = pluginChain_->hostChainRow();
    if (ButtonViewModel* shift = shiftRow(); hostRow != nullptr && shift != nullptr) {
        // Both rows hold the same button object, so updateEditButtonChecked and
        // updateEditButtonVisible, which go through the shift row, also reach the host row.
        hostRow->setButton(edit_button, shift->button(edit_button));
    }
    pageButtons_->setDefaultState(hostRow);
}

void VTSParameterPageModel::updateEditButtonVisible()
{
    if (ButtonViewModel* shift = shiftRow()) {
        shift->setButtonVisible(edit_button, layoutType_ && groups_->groupCount() > 0);
    }
}

void VTSParameterPageModel::updateEditButtonChecked()
{
    if (ButtonViewModel* shift = shiftRow()) {
        shift->setButtonChecked(edit_button, editMode());
    }
    // Sent on every call, even when the row stays the same, and after the check, so editMode() and
    // the button agree by then.
    emit buttonRowModelChanged();
}

void VTSParameterPageModel::updatePageGroupName()
{
    if (!parameters_) {
        return;
    }
    const int group = groups_->selectedGroupIndex();
    // The upper bound matters while groups are being replaced: with group 6 selected and three new
    // names, groupNamesChanged arrives before the new selection, and indexing the list with 6
    // would run past its end. The name stays empty until a valid group is selected.
    const bool named = layoutType_ && group >= 0 && group < groups_->groupCount();
    parameters_->setPageGroupName(named ? groups_->groupNames()[group] : QString());
}

}  // namespace vq::odr::renderer
