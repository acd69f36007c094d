/*
 * Spreads a plug-in's parameter groups over a row of display buttons and keeps text, visibility
 * and checks in step with the names, the first group shown and the selected group. A change of the
 * names or of the first group redraws the whole row through the connected updateGroupButtons,
 * while selectGroup only updates the checks. New names go in before the selection, so the row
 * already shows them when the selection is applied.
 */
#include "viewmodels/parameter_page/vts_group_model.hpp"

#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <variant>

namespace vq::odr::renderer {

namespace {

constexpr std::uint8_t group_button_type = 1;

// The group the address names, or -1.
int addressedGroup(const models::view_address& address)
{
    const auto* grouped = std::get_if<models::vts2_view_address>(&address);
    return grouped && grouped->group_index ? *grouped->group_index : -1;
}

}  // namespace

VTSGroupModel::VTSGroupModel(ButtonViewModel* buttons, QObject* parent) : QObject(parent), buttons_(buttons)
{
    connect(this, &VTSGroupModel::groupNamesChanged, this, &VTSGroupModel::updateGroupButtons);
    connect(this, &VTSGroupModel::visibleGroupIndexChanged, this, &VTSGroupModel::updateGroupButtons);
    if (buttons_) {
        for (int index = 0; index < group_buttons; ++index) {
            buttons_->setButtonCheckable(index, true);
            buttons_->setButtonType(index, group_button_type);
        }
    }
}

void VTSGroupModel::setModel(const models::parameter_page_host_owned_viewstate& layouts,
                             const models::view_address& address)
{
    groupNames_.clear();
    if (layouts.vts2_layout) {
        for (const models::layout_group& group : layouts.vts2_layout->groups) {
            groupNames_.append(from_utf8(group.group_name));
        }
    }
    // The signal redraws the row at once, still with the old selection and first group; the two
    // calls below then adjust them, so listeners must cope with an index past the new names.
    emit groupNamesChanged();
    resetVisibleGroupPastTheNames();
    selectGroup(groupNames_.isEmpty() ? -1 : addressedGroup(address));
}

void VTSGroupModel::setGroupNames(const std::vector<std::string>& names)
{
    groupNames_.clear();
    for (const std::string& name : names) {
        groupNames_.append(from_utf8(name));
    }
    emit groupNamesChanged();
    resetVisibleGroupPastTheNames();
    if (groupNames_.isEmpty()) {
        selectGroup(-1);
    }
}

void VTSGroupModel::setSelectedGroup(std::optional<std::uint8_t> group)
{
    selectGroup(group ? *group : -1);
}

void VTSGroupModel::setVisibleGroupIndex(int index)
{
    store_and_notify(this, visibleGroupIndex_, index, &VTSGroupModel::visibleGroupIndexChanged);
}

void VTSGroupModel::resetVisibleGroupPastTheNames()
{
    if (visibleGroupIndex_ != 0 && visibleGroupIndex_ >= groupCount()) {
        setVisibleGroupIndex(0);
    }
}

void VTSGroupModel::selectGroup(int group)
{
    if (group == selectedGroupIndex_) {
        return;
    }
    // The checks are set before the signal, so its listeners find the row already matching. The
    // index is not compared with the names: one past them checks no button.
    selectedGroupIndex_ = group;
    updateCheckedStates();
    emit selectedGroupIndexChanged();
}

int VTSGroupModel::reservedButtons() const
{
    return groupCount() > groups_without_tabs ? 2 : 0;
}

int VTSGroupModel::groupOnButton(int button) const
{
    // With 12 groups and group 5 shown first, two buttons are reserved: button 2 gives 5 + 2 - 2 =
    // 5 and button 6 gives 9. With group 10 first, button 4 gives 12, past the last group, hence
    // -1.
    const int group = visibleGroupIndex_ + button - reservedButtons();
    return group >= 0 && group < groupCount() ? group : -1;
}

void VTSGroupModel::updateCheckedStates()
{
    if (!buttons_) {
        return;
    }
    for (int index = reservedButtons(); index < group_buttons; ++index) {
        const int group = groupOnButton(index);
        if (group < 0) {
            break;
        }
        buttons_->setButtonChecked(index, group == selectedGroupIndex_);
    }
}

void VTSGroupModel::updateGroupButtons()
{
    if (!buttons_) {
        return;
    }
    const int reserved = reservedButtons();
    if (reserved == 0) {
        buttons_->setDualButtonVisible(0, false);
    } else {
        // Rounds up: 11 groups make (11 + 4) / 5 = 3 tabs, and a first group of 5 is on tab 5 / 5
        // + 1 = 2, with both arrows enabled.
        const int tabs = (groupCount() + groups_per_tab - 1) / groups_per_tab;
        const int tab = visibleGroupIndex_ / groups_per_tab + 1;
        buttons_->setDualButtonText(0, QStringLiteral("Tabs %1/%2").arg(tab).arg(tabs));
        buttons_->setDualButtonVisible(0, true);
        buttons_->setDualButtonLeftEnabled(0, visibleGroupIndex_ > 0);
        buttons_->setDualButtonRightEnabled(0, tab < tabs);
    }
    for (int index = 0; index < group_buttons; ++index) {
        // Reserved buttons are ruled out here, because groupOnButton would give button 1 group 4
        // when the first group is 5.
        const int group = index < reserved ? -1 : groupOnButton(index);
        if (group < 0) {
            buttons_->setButtonVisible(index, false);
            continue;
        }
        buttons_->setButtonText(index, groupNames_[group]);
        buttons_->setButtonVisible(index, true);
        buttons_->setButtonChecked(index, group == selectedGroupIndex_);
    }
}

}  // namespace vq::odr::renderer
