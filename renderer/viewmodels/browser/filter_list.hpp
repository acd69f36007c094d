#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <spdlog/spdlog.h>

#include <cstdint>
#include <optional>
#include <vector>

// The items and the single selection of a browser filter list (products,
// brands, banks): items are updated in place, surplus ones deleted later,
// missing ones made as children of the owner. GUI thread.
namespace vq::odr::renderer {

template <class Item>
class FilterList {
public:
    // The items are children of the owner and go with it.
    explicit FilterList(QObject* owner) : owner_(owner) {}
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;

    QList<Item*>& items() { return items_; }
    bool empty() const { return items_.empty(); }
    int size() const { return static_cast<int>(items_.size()); }
    // Null outside the items.
    Item* at(int row) const { return row >= 0 && row < items_.size() ? items_[row] : nullptr; }
    int selectedIndex() const { return selection_.value_or(-1); }
    // Empty while the selection lies outside the items.
    QString selectedName() const
    {
        const int index = selectedIndex();
        return index >= 0 && index < items_.size() ? items_[index]->name() : QString();
    }

    // `fill(item, entry)` writes an entry into an item.
    template <class Entry, class Fill>
    void update(const std::vector<Entry>& entries, std::optional<std::int32_t> selection, Fill fill)
    {
        const auto count = static_cast<qsizetype>(entries.size());
        while (items_.size() > count) {
            items_.takeLast()->deleteLater();
        }
        for (qsizetype row = 0; row < count; ++row) {
            if (row == items_.size()) {
                items_.append(new Item(owner_));
            }
            fill(*items_[row], entries[static_cast<std::size_t>(row)]);
        }
        select(selection);
    }

    // False when the selection stays as it was. An index outside the items
    // is refused and leaves every item as it was.
    bool select(std::optional<std::int32_t> selection)
    {
        if (selection == selection_) {
            return false;
        }
        if (selection && (*selection < 0 || *selection >= items_.size())) {
            spdlog::critical("{}: selection out of range. this should not happen", "setSelection");
            return true;
        }
        if (selection_ && *selection_ >= 0 && *selection_ < items_.size()) {
            items_[*selection_]->setSelected(false);
        }
        selection_ = selection;
        if (selection) {
            items_[*selection]->setSelected(true);
        }
        return true;
    }

private:
    QObject* const owner_;
    QList<Item*> items_;
    std::optional<std::int32_t> selection_;
};

}  // namespace vq::odr::renderer
