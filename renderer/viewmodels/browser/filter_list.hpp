#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>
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

    // The items as QML's list property of the owner. QML may call each
    // operation with any index and any object: one outside the items reads
    // null and changes nothing, a null item is not taken, and an item QML
    // puts in becomes the owner's child, so it lives as long as the list.
    QQmlListProperty<Item> property()
    {
        return {owner_, this, &append, &count, &at, &clear, &replace, &removeLast};
    }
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
    static FilterList& of(QQmlListProperty<Item>* list) { return *static_cast<FilterList*>(list->data); }
    static void append(QQmlListProperty<Item>* list, Item* item)
    {
        if (item != nullptr) {
            item->setParent(of(list).owner_);
            of(list).items_.append(item);
        }
    }
    static qsizetype count(QQmlListProperty<Item>* list) { return of(list).items_.size(); }
    static Item* at(QQmlListProperty<Item>* list, qsizetype row)
    {
        const QList<Item*>& items = of(list).items_;
        return row >= 0 && row < items.size() ? items[row] : nullptr;
    }
    static void clear(QQmlListProperty<Item>* list) { of(list).items_.clear(); }
    static void replace(QQmlListProperty<Item>* list, qsizetype row, Item* item)
    {
        QList<Item*>& items = of(list).items_;
        if (item != nullptr && row >= 0 && row < items.size()) {
            item->setParent(of(list).owner_);
            items[row] = item;
        }
    }
    static void removeLast(QQmlListProperty<Item>* list)
    {
        if (!of(list).items_.empty()) {
            of(list).items_.removeLast();
        }
    }

    QObject* const owner_;
    QList<Item*> items_;
    std::optional<std::int32_t> selection_;
};

}  // namespace vq::odr::renderer
