/*
 * Wraps one FilterList per model, which holds the items and the selection, so that QML can bind to
 * it. The properties fall into two groups: the list and its enabled state are read again on
 * dataChanged, the index and name on selectionChanged. Replacing a list can touch both groups,
 * while setSelection concerns the second alone. The models differ in their item type and in who
 * announces a replaced list.
 */
#pragma once

#include "models/browser/browser_filters.hpp"
#include "viewmodels/browser/browser_items.hpp"
#include "viewmodels/browser/filter_list.hpp"

#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// The browser's single-choice filter lists as QML reads them: the items, the
// selected index (-1 with none) and its name. Each list announces a new
// selection only. GUI thread.
namespace vq::odr::renderer {

// Unlike the brand and bank models, this one emits its own signals after a new list, so its caller
// has nothing to announce.
class ProductModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QQmlListProperty<Product> list READ list NOTIFY dataChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY dataChanged)

public:
    explicit ProductModel(QObject* parent = nullptr) : QObject(parent) {}

    // The returned property points into list_, so it must not be used after this model is
    // destroyed.
    QQmlListProperty<Product> list() { return list_.property(); }
    int selectedIndex() const { return list_.selectedIndex(); }
    QString selectedName() const { return list_.selectedName(); }
    // Derived from the items on each read, so there is no separate flag to keep in step with the
    // list.
    bool enabled() const { return !list_.empty(); }
    // A row outside the items gives null, so callers must check the result. The model keeps
    // ownership, and a later shorter list schedules surplus items for deletion, so don't hold the
    // pointer across updates.
    Product* item(int row) const { return list_.at(row); }
    int count() const { return list_.size(); }

    // Announces the list and the selection every time.
    void setProducts(const models::single_selection_filter<models::product_item<protocol::device_asset_id>>& products);
    void setSelection(std::optional<std::int32_t> selection);

signals:
    void dataChanged();
    void selectionChanged();

private:
    // Passing this makes the model the QObject parent of the items, which are deleted with it.
    FilterList<Product> list_{this};
};

// Setting a new list here changes items and selection silently; bindings keep their old values
// until dataChanged and selectionChanged are emitted from outside.
class BrandModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QQmlListProperty<Brand> list READ list NOTIFY dataChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY dataChanged)

public:
    explicit BrandModel(QObject* parent = nullptr) : QObject(parent) {}

    QQmlListProperty<Brand> list() { return list_.property(); }
    int selectedIndex() const { return list_.selectedIndex(); }
    // Looks the name up in the selected item, so it can change while the index stays the same, for
    // instance when index 2 of a new list is another brand.
    QString selectedName() const { return list_.selectedName(); }
    bool enabled() const { return !list_.empty(); }
    Brand* item(int row) const { return list_.at(row); }

    // The caller announces the list and the selection.
    void setBrands(const models::single_selection_filter<models::brand_item>& brands);

    void setSelection(std::optional<std::int32_t> selection);

signals:
    void dataChanged();
    // Also has to follow a replaced list, since selectedName depends on the items as well as on
    // the index.
    void selectionChanged();

private:
    FilterList<Brand> list_{this};
};

// Banks or sub-banks.
class BankModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QQmlListProperty<Bank> list READ list NOTIFY dataChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY dataChanged)

public:
    explicit BankModel(QObject* parent = nullptr) : QObject(parent) {}

    QQmlListProperty<Bank> list() { return list_.property(); }
    int selectedIndex() const { return list_.selectedIndex(); }
    QString selectedName() const { return list_.selectedName(); }
    // False for an empty list, whatever the selection is.
    bool enabled() const { return !list_.empty(); }
    Bank* item(int row) const { return list_.at(row); }

    // The caller announces the list and the selection.
    void setBanks(const models::single_selection_filter<models::bank_item>& banks);

    void setSelection(std::optional<std::int32_t> selection);

signals:
    void dataChanged();
    void selectionChanged();

private:
    FilterList<Bank> list_{this};
};

}  // namespace vq::odr::renderer
