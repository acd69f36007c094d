#pragma once

#include "models/plugin_chain/daw_chain_display.hpp"
#include "models/plugin_chain/plugin_chain_model_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/buttons/screen_buttons.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The plug-in chains of the focused instance on the display buttons.
//
// The host chain row shows the host instance's chain: the current plug-in
// with previous/next arrows on dual button 0; the "Move", "Bypass", "Remove"
// and "Add" buttons are offered for the pages that place them. The DAW chain
// row shows the chain the DAW control reads from the DAW: one button per
// entry, or, with more than eight entries, tabs of six behind a "Tab %1/%2"
// pager on dual button 0. Every setter compares first. GUI thread.
namespace vq::odr::renderer {

// One plug-in of the DAW chain as the DAW control shows it.
using DawChainEntry = models::daw_chain_display_entry;
using DawChainEntries = std::vector<DawChainEntry>;

// QML may make one of its own, empty: a test scene or a page preview.
class PluginChainModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dawChainActive READ dawChainActive NOTIFY vtsPluginChainChanged FINAL)

public:
    static constexpr int entries_without_tabs = 8;
    static constexpr int entries_per_tab = 6;

    explicit PluginChainModel(QObject* parent = nullptr);

    // The host chain: the current plug-in's button with its arrows, Move,
    // Bypass, Add and Remove follow the record.
    void setPluginChainData(models::plugin_chain_model_data data);
    // The host's new current plug-in; its buttons follow as for a whole
    // record. "No Instrument Loaded" for an index outside the list.
    void setCurrentPluginIndex(std::int32_t index);

    // The DAW chain. The same list again only moves the view and the
    // selection.
    void setDawPluginChain(DawChainEntries entries, std::uint32_t selected, bool hasSelection,
                           std::uint32_t viewOffset);
    void setDawChainViewOffset(std::uint32_t offset);
    void setSelectedDawPlugin(std::uint32_t index, bool hasSelection);
    void setDawChainActive(bool active);
    void setDawChainFocused(bool focused);
    void setAddEnabled(bool enabled);
    void setParameterEditMode(bool editMode);

    ButtonViewModel* hostChainRow() const { return hostChainRow_; }
    // The row of the DAW chain's plug-ins, which the mixer's parameter view
    // shows too.
    ButtonViewModel* dawChainRow() const { return dawChainRow_; }
    // Empty while no plug-in of a non-empty chain is selected.
    QString selectedDawPluginName() const;

    DualScreenButton* currentPluginButton() const { return currentPluginButton_; }
    DualScreenButton* moveButton() const { return moveButton_; }
    SingleScreenButton* bypassButton() const { return bypassButton_; }
    SingleScreenButton* removeButton() const { return removeButton_; }
    SingleScreenButton* addButton() const { return addButton_; }

    bool dawChainActive() const { return dawChainActive_; }
    bool dawChainFocused() const { return dawChainFocused_; }
    bool parameterEditMode() const { return parameterEditMode_; }
    std::uint32_t dawChainViewOffset() const { return viewOffset_; }
    const DawChainEntries& dawChain() const { return dawChain_; }
    // The selected entry, or null when there is none inside the list.
    const DawChainEntry* selectedDawEntry() const;

signals:
    void vtsPluginChainChanged() const;
    void selectedDawPluginChanged() const;
    // The icon of the DAW chain row's button at the index changed.
    void updateIconForButton(size_t index);

private:
    void updateHostButtons();
    void updateAddButton();
    void updateRemoveEnabled();
    void updateDawChainButtons();
    // Checked states and icons of the entry buttons.
    void updateButtons();
    // Announces a new icon of the button at the index.
    void updateButtonIcon(int index, std::size_t entry);
    void setIcon(SingleScreenButton& button, std::size_t entry) const;
    // The first button showing an entry: 2 when the pager takes buttons 0-1.
    int firstEntryButton() const;
    bool isSelected(std::size_t entry) const;

    models::plugin_chain_model_data hostChain_;
    QPointer<ButtonViewModel> hostChainRow_;
    QPointer<ButtonViewModel> dawChainRow_;
    DawChainEntries dawChain_;
    std::uint32_t selectedDawIndex_ = 0;
    bool hasDawSelection_ = true;
    std::uint32_t viewOffset_ = 0;
    bool dawChainActive_ = false;
    bool dawChainFocused_ = false;
    bool parameterEditMode_ = false;
    QPointer<DualScreenButton> currentPluginButton_;
    QPointer<DualScreenButton> moveButton_;
    QPointer<SingleScreenButton> bypassButton_;
    QPointer<SingleScreenButton> removeButton_;
    QPointer<SingleScreenButton> addButton_;
};

}  // namespace vq::odr::renderer
