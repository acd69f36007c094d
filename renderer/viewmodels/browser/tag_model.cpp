/*
 * Presents a multiple-choice tag list whose rows are long-lived Tag objects, along with a summary
 * of the selected names. A new list is compared with the stored one, then written into the objects
 * with rows added or removed at the end, and finally the selection is applied again. The object
 * list can be longer than the row count because shrinking keeps the surplus objects for reuse.
 */
#include "viewmodels/browser/tag_model.hpp"

#include "viewmodels/store_and_notify.hpp"

#include <algorithm>

namespace vq::odr::renderer {

int TagModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(tags_.size());
}

QVariant TagModel::data(const QModelIndex& index, int role) const
{
    if (role != RoleTag || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    return QVariant::fromValue(objects_[index.row()]);
}

QHash<int, QByteArray> TagModel::roleNames() const
{
    return {{RoleTag, "tag"}};
}

int TagModel::lastSelectedIndex() const
{
    // The last entry in the order the host sent, not the highest row: for {5, 2} this is 2.
    return selection_.empty() ? -1 : selection_.back();
}

Tag* TagModel::tag(int row) const
{
    // Checked against the row count, so objects kept past the end are not handed out.
    return row >= 0 && row < rowCount() ? objects_[row] : nullptr;
}

void TagModel::setTags(const models::multi_selection_filter<models::tag_item>& tags)
{
    const auto& entries = tags.items;
    if (std::ranges::equal(entries, tags_)) {
        if (tags.selected_indexes != selection_) {
            // Equal tags leave the rows alone, and only a different selection is applied.
            setSelection(tags.selected_indexes, true);
        }
        return;
    }
    const int oldCount = rowCount();
    const int newCount = static_cast<int>(entries.size());
    if (newCount > oldCount) {
        // Growing from 3 to 5 tags announces rows 3 to 4; shrinking from 5 to 3 removes the same
        // range.
        beginInsertRows({}, oldCount, newCount - 1);
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
    }
    for (int row = 0; row < newCount; ++row) {
        if (row == objects_.size()) {
            objects_.append(new Tag(this));
        }
        objects_[row]->setTagData(entries[static_cast<std::size_t>(row)]);
    }
    // The row count comes from tags_, so this must stay between the begin and end calls.
    tags_.assign(entries.begin(), entries.end());
    if (newCount > oldCount) {
        endInsertRows();
    } else if (newCount < oldCount) {
        endRemoveRows();
    }
    // Only a change between empty and filled matters here, not a change of size.
    if ((oldCount == 0) != (newCount == 0)) {
        emit enabledChanged();
    }
    // Forced, because equal indexes may now refer to tags with other names.
    setSelection(tags.selected_indexes, true);
}

void TagModel::setSelection(const models::filter_indexes& indexes, bool force)
{
    if (!force && indexes == selection_) {
        return;
    }
    models::filter_indexes sorted = indexes;
    // Binary search needs sorted input; the copy leaves the host's order intact for selection_.
    std::ranges::sort(sorted);
    selectedNames_.clear();
    // Only the current rows: a kept object past the end holds a stale name.
    for (int row = 0; row < objects_.size(); ++row) {
        const bool selected = row < rowCount() && std::ranges::binary_search(sorted, row);
        objects_[row]->setSelected(selected);
        if (selected) {
            selectedNames_.append(objects_[row]->name());
        }
    }
    selection_ = indexes;
    emit selectionChanged();
    QString name;
    if (selectedNames_.size() == 1) {
        name = selectedNames_.front();
    } else if (selectedNames_.size() > 1) {
        // No selected row gives an empty name, one gives its own name and several give the
        // asterisk.
        name = QStringLiteral("*");
    }
    store_and_notify(this, selectedName_, name, &TagModel::selectedNameChanged);
}

void TagModel::setSelectedNames(const QStringList& names)
{
    // Replaces just the list of names; the selected indexes, the tags' flags and the summary name
    // stay as they are.
    store_and_notify(this, selectedNames_, names, &TagModel::selectionChanged);
}

}  // namespace vq::odr::renderer
