/*
 * Turns two plug-in lists, the host's and the DAW's, into the texts, states and icons of screen
 * buttons. A new host record or index reruns updateHostButtons, which refreshes Add and Remove as
 * well. A new DAW list or view offset rebuilds the DAW row, while a new selection or edit mode
 * only rechecks and re-icons the buttons already there. The refresh methods read the members
 * instead of taking arguments, so a setter has to store its values before it calls them. Remove
 * depends on both lists and the active flag, which is why both paths end in updateRemoveEnabled.
 */
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <utility>

namespace vq::odr::renderer {

namespace {

// Replaces the constructor's "Empty" at the first host update that finds no current plug-in.
const QString no_instrument = QStringLiteral("No Instrument Loaded");
constexpr std::uint8_t entry_button_type = 1;
constexpr std::uint8_t kind_without_icon = 1;
constexpr std::uint8_t kind_vts = 2;

// What the Add button adds after the last plug-in; empty when the host did
// not say what that plug-in is.
QString addedKind(const models::plugin_chain_model_data& chain)
{
    // The emptiness test has to come first: back() on an empty vector is undefined.
    if (chain.plugins.empty() || !chain.plugins.back().type) {
        return {};
    }
    return *chain.plugins.back().type == models::plugin_type::instrument ? QStringLiteral("Instrument")
                                                                         : QStringLiteral("FX");
}

}  // namespace

// Rows and buttons are created with this object as their parent, so Qt deletes them along with it.
// The members are QPointers, which turn null if a button goes earlier; the update methods test for
// that.
PluginChainModel::PluginChainModel(QObject* parent)
    : QObject(parent), hostChainRow_(new ButtonViewModel(this)), dawChainRow_(new ButtonViewModel(this)),
      currentPluginButton_(new DualScreenButton(this)), moveButton_(new DualScreenButton(this)),
      bypassButton_(new SingleScreenButton(this)), removeButton_(new SingleScreenButton(this)),
      addButton_(new SingleScreenButton(this))
{
    currentPluginButton_->setText(QStringLiteral("Empty"));
    moveButton_->setText(QStringLiteral("Move"));
    bypassButton_->setText(QStringLiteral("Bypass"));
    bypassButton_->setCheckable(true);
    removeButton_->setText(QStringLiteral("Remove"));
    addButton_->setText(QStringLiteral("Add"));
    // The list type is spelled out because the members are QPointers to two different classes,
    // from which no common element type could be deduced.
    for (AbstractScreenButton* button : std::initializer_list<AbstractScreenButton*>{
             currentPluginButton_, moveButton_, bypassButton_, removeButton_, addButton_}) {
        button->setVisible(true);
    }
    hostChainRow_->setDualButton(0, currentPluginButton_);
}

void PluginChainModel::setPluginChainData(models::plugin_chain_model_data data)
{
    hostChain_ = std::move(data);
    updateHostButtons();
}

void PluginChainModel::setCurrentPluginIndex(std::int32_t index)
{
    // Compared with the index inside the stored record, so repeating the one that came with the
    // last record does nothing.
    if (index == hostChain_.current_plugin_index) {
        return;
    }
    hostChain_.current_plugin_index = index;
    updateHostButtons();
}

void PluginChainModel::updateHostButtons()
{
    const models::plugin_chain_entry* current = hostChain_.current_plugin();
    if (currentPluginButton_) {
        // The text follows the current entry, but enabling follows the list as a whole, so the two
        // can differ when the index lies outside a filled list.
        currentPluginButton_->setText(current ? from_utf8(current->name) : no_instrument);
        currentPluginButton_->setEnabled(hostChain_.has_plugins());
        currentPluginButton_->setLeftEnabled(hostChain_.has_previous_plugin());
        currentPluginButton_->setRightEnabled(hostChain_.has_next_plugin());
    }
    if (moveButton_) {
        moveButton_->setEnabled(hostChain_.has_plugins());
        moveButton_->setLeftEnabled(hostChain_.can_move_current_backward());
        moveButton_->setRightEnabled(hostChain_.can_move_current_forward());
    }
    if (bypassButton_) {
        bypassButton_->setEnabled(hostChain_.can_bypass_current());
        // With no current plug-in the button is unchecked, so the check mark of the previous one
        // does not linger.
        bypassButton_->setChecked(current != nullptr && current->bypass_enabled);
    }
    updateAddButton();
    updateRemoveEnabled();
}

void PluginChainModel::updateAddButton()
{
    if (!addButton_) {
        return;
    }
    // The constructor leaves Add visible; this hides it from the first refresh on, until the DAW
    // chain is active and the host chain has plug-ins. The text is left alone while hidden, as it
    // is set again before showing.
    if (!dawChainActive_ || !hostChain_.has_plugins()) {
        addButton_->setVisible(false);
        return;
    }
    const QString kind = addedKind(hostChain_);
    addButton_->setText(kind.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Add %1").arg(kind));
    addButton_->setVisible(true);
}

void PluginChainModel::updateRemoveEnabled()
{
    if (!removeButton_) {
        return;
    }
    // The host's answer comes first. The selected DAW entry is asked only when the host says no
    // and the DAW chain is active, so it can enable the button but never disable it.
    bool enabled = hostChain_.can_remove_current();
    if (!enabled && dawChainActive_) {
        const DawChainEntry* selected = selectedDawEntry();
        enabled = selected != nullptr && selected->removable != 0;
    }
    removeButton_->setEnabled(enabled);
}

void PluginChainModel::setDawPluginChain(DawChainEntries entries, std::uint32_t selected, bool hasSelection,
                                         std::uint32_t viewOffset)
{
    if (entries == dawChain_) {
        // The stored offset is the corrected one. Asking again for 40 on a list of 13, which is
        // stored as 12, therefore rebuilds the row and ends at 12 once more.
        if (viewOffset != viewOffset_) {
            viewOffset_ = viewOffset;
            updateDawChainButtons();
        }
        setSelectedDawPlugin(selected, hasSelection);
        return;
    }
    // All four values are stored before the rebuild, which reads the selection and offset for each
    // button it fills.
    dawChain_ = std::move(entries);
    viewOffset_ = viewOffset;
    selectedDawIndex_ = selected;
    hasDawSelection_ = hasSelection;
    updateDawChainButtons();
}

void PluginChainModel::setDawChainViewOffset(std::uint32_t offset)
{
    if (offset != viewOffset_) {
        viewOffset_ = offset;
        updateDawChainButtons();
    }
}

void PluginChainModel::setSelectedDawPlugin(std::uint32_t index, bool hasSelection)
{
    // Without a selection before and after, the index has no meaning, so a different one is not a
    // change.
    if (hasSelection == hasDawSelection_ && (!hasSelection || index == selectedDawIndex_)) {
        return;
    }
    selectedDawIndex_ = index;
    hasDawSelection_ = hasSelection;
    updateButtons();
    emit selectedDawPluginChanged();
}

// Add and the DAW entry's part in Remove follow the active flag at once, not
// only with the next host chain.
void PluginChainModel::setDawChainActive(bool active)
{
    if (active == dawChainActive_) {
        return;
    }
    dawChainActive_ = active;
    updateAddButton();
    updateRemoveEnabled();
    emit vtsPluginChainChanged();
}

void PluginChainModel::setDawChainFocused(bool focused)
{
    store_and_notify(this, dawChainFocused_, focused, &PluginChainModel::vtsPluginChainChanged);
}

void PluginChainModel::setAddEnabled(bool enabled)
{
    if (addButton_) {
        addButton_->setEnabled(enabled);
    }
}

// Edit mode affects nothing but the icon of a selected kind_vts entry, so the row needs no
// rebuild.
void PluginChainModel::setParameterEditMode(bool editMode)
{
    if (editMode != parameterEditMode_) {
        parameterEditMode_ = editMode;
        updateButtons();
    }
}

QString PluginChainModel::selectedDawPluginName() const
{
    const DawChainEntry* selected = selectedDawEntry();
    return selected ? from_utf8(selected->name) : QString();
}

const DawChainEntry* PluginChainModel::selectedDawEntry() const
{
    // The pointer leads into dawChain_ and must not be kept across a setDawPluginChain call that
    // brings a different list.
    return hasDawSelection_ && selectedDawIndex_ < dawChain_.size() ? &dawChain_[selectedDawIndex_] : nullptr;
}

bool PluginChainModel::isSelected(std::size_t entry) const
{
    // Takes a position in the whole list, not a button index: at offset 6 behind the pager, button
    // 2 stands for entry 6.
    return hasDawSelection_ && entry == selectedDawIndex_;
}

int PluginChainModel::firstEntryButton() const
{
    return dawChain_.size() > entries_without_tabs ? 2 : 0;
}

void PluginChainModel::updateDawChainButtons()
{
    if (!dawChainRow_) {
        return;
    }
    const std::size_t count = dawChain_.size();
    // A short list starts at its beginning; an offset at or past the end of
    // a long one shows its last tab rather than an empty one.
    if (count <= entries_without_tabs) {
        viewOffset_ = 0;
    } else if (viewOffset_ >= count) {
        // Integer division rounds down to the start of a tab: 13 entries give 12 / 6 * 6 = 12, and
        // 12 entries give 11 / 6 * 6 = 6. The count is at least nine here, so count - 1 cannot
        // wrap.
        viewOffset_ = static_cast<std::uint32_t>((count - 1) / entries_per_tab * entries_per_tab);
    }

    const int first = firstEntryButton();
    if (first == 0) {
        dawChainRow_->setDualButtonVisible(0, false);
    } else {
        // Rounded up so that a partly filled last tab counts: 13 entries make 18 / 6 = 3 tabs. At
        // offset 12 the pager reads "Tab 3/3", with only its left arrow enabled.
        const std::size_t tabs = (count + entries_per_tab - 1) / entries_per_tab;
        const std::size_t tab = viewOffset_ / entries_per_tab;
        dawChainRow_->setDualButtonState(0, QStringLiteral("Tab %1/%2").arg(tab + 1).arg(tabs), true, tab != 0,
                                         tab + 1 < tabs);
        // Buttons 0 and 1 may still show entries of an earlier short list, and the loop below
        // starts at 2.
        dawChainRow_->setButtonVisible(0, false);
        dawChainRow_->setButtonVisible(1, false);
    }

    for (int index = first; index < ButtonViewModel::single_count; ++index) {
        SingleScreenButton* button = dawChainRow_->button(index);
        if (!button) {
            continue;
        }
        button->setButtonType(entry_button_type);
        const std::size_t entry = viewOffset_ + static_cast<std::size_t>(index - first);
        if (entry >= count) {
            // Hiding is enough: the old text and flags are written anew before the button is shown
            // again.
            button->setVisible(false);
            continue;
        }
        const DawChainEntry& shown = dawChain_[entry];
        button->setText(from_utf8(shown.name));
        button->setVisible(true);
        button->setEnabled(true);
        button->setCheckable(true);
        button->setChecked(isSelected(entry));
        updateButtonIcon(index, entry);
        button->setIsContainerPlugin(shown.container != 0);
        button->setIsChildPlugin(shown.child != 0);
    }
    // Sent on every rebuild, even with the same selected index, because a new list can put another
    // plug-in there.
    emit selectedDawPluginChanged();
    updateRemoveEnabled();
}

void PluginChainModel::updateButtons()
{
    if (dawChainRow_) {
        const int first = firstEntryButton();
        for (int index = first; index < ButtonViewModel::single_count; ++index) {
            if (SingleScreenButton* button = dawChainRow_->button(index)) {
                // Hidden buttons are visited too; their entry lies past the list, which clears
                // their icon.
                const std::size_t entry = viewOffset_ + static_cast<std::size_t>(index - first);
                button->setChecked(isSelected(entry));
                updateButtonIcon(index, entry);
            }
        }
    }
    // The selected entry's removable flag may decide the Remove button.
    updateRemoveEnabled();
}

void PluginChainModel::updateButtonIcon(int index, std::size_t entry)
{
    SingleScreenButton* shownOn = dawChainRow_ ? dawChainRow_->button(index) : nullptr;
    if (shownOn == nullptr) {
        return;
    }
    SingleScreenButton& button = *shownOn;
    // Compared before and after because setIcon may choose the same icon or leave it untouched,
    // and neither is announced.
    const SingleScreenButton::ButtonIcon before = button.icon();
    setIcon(button, entry);
    if (button.icon() != before) {
        emit updateIconForButton(static_cast<std::size_t>(index));
    }
}

void PluginChainModel::setIcon(SingleScreenButton& button, std::size_t entry) const
{
    if (entry >= dawChain_.size()) {
        button.setIcon(SingleScreenButton::None);
        return;
    }
    const DawChainEntry& shown = dawChain_[entry];
    const bool selected = isSelected(entry);
    // Kind is tested before the container flag, so a container of this kind still gets no icon. An
    // unselected container shows the plain icon whatever its expansion.
    if (shown.kind == kind_without_icon) {
        button.setIcon(SingleScreenButton::None);
    } else if (shown.kind == kind_vts) {
        button.setIcon(selected && parameterEditMode_ ? SingleScreenButton::VTS_Editable : SingleScreenButton::VTS);
    } else if (shown.container == 0) {
        button.setIcon(SingleScreenButton::None);
    } else if (!selected) {
        button.setIcon(SingleScreenButton::Container);
    } else if (shown.expansion == 0) {
        button.setIcon(SingleScreenButton::Container);
    } else if (shown.expansion == 1) {
        button.setIcon(SingleScreenButton::Container_Expandable);
    } else if (shown.expansion == 2) {
        button.setIcon(SingleScreenButton::Container_Collapsible);
    }
    // Any other expansion leaves the icon as it is.
}

}  // namespace vq::odr::renderer
