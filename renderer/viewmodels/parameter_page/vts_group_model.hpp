#pragma once

#include "models/parameters/view_state.hpp"
#include "viewmodels/buttons/button_view_model.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parameter groups of a plug-in's grouped layout on the page's group
// buttons: groups on buttons 0 to 6, or, with eight groups or more, five at
// a time on buttons 2 to 6 behind a "Tabs %1/%2" pager on dual button 0.
// Button 7 is the page's own. The device moves the first group shown; the
// host names the groups and the selected one. QML sees it only through the
// buttons and the page: it has no QML name. GUI thread.
namespace vq::odr::renderer {

class VTSGroupModel : public QObject {
    Q_OBJECT
    QML_UNCREATABLE("created from c++")

public:
    static constexpr int group_buttons = 7;
    static constexpr int groups_without_tabs = 7;
    static constexpr int groups_per_tab = 5;

    // The row is the page's, kept and not owned.
    explicit VTSGroupModel(ButtonViewModel* buttons, QObject* parent = nullptr);

    // The groups of the grouped layout (none without one) and the group the
    // view address names; the names are announced every time.
    void setModel(const models::parameter_page_host_owned_viewstate& layouts, const models::view_address& address);
    // New names are announced every time; a first group shown past them goes
    // back to 0, and an empty list clears the selection.
    void setGroupNames(const std::vector<std::string>& names);
    // Absent is no selection (-1).
    void setSelectedGroup(std::optional<std::uint8_t> group);
    void setVisibleGroupIndex(int index);

    const QStringList& groupNames() const { return groupNames_; }
    int groupCount() const { return static_cast<int>(groupNames_.size()); }
    // -1 when none.
    int selectedGroupIndex() const { return selectedGroupIndex_; }
    int visibleGroupIndex() const { return visibleGroupIndex_; }

signals:
    void groupNamesChanged();
    void selectedGroupIndexChanged();
    void visibleGroupIndexChanged();
    // For the screen's group paging; the model itself never emits it.
    void groupNavigationChanged();

private:
    // Buttons 0 and 1 hold the pager when there are tabs.
    int reservedButtons() const;
    // The group on a button, or -1.
    int groupOnButton(int button) const;
    void resetVisibleGroupPastTheNames();
    void selectGroup(int group);
    void updateCheckedStates();
    void updateGroupButtons();

    QPointer<ButtonViewModel> buttons_;
    QStringList groupNames_;
    int selectedGroupIndex_ = -1;
    int visibleGroupIndex_ = 0;
};

}  // namespace vq::odr::renderer
