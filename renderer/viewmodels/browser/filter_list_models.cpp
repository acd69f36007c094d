/*
 * Feeds host filter data into the shared list template, giving it a small lambda that writes one
 * entry into one item. Whole lists rewrite the items first and select afterwards, so the index is
 * checked against the new size.
 */
#include "viewmodels/browser/filter_list_models.hpp"

namespace vq::odr::renderer {

void ProductModel::setProducts(
    const models::single_selection_filter<models::product_item<protocol::device_asset_id>>& products)
{
    list_.update(products.items, products.selected_index,
                 [](Product& item, const auto& entry) { item.setData(entry); });
    // Both signals go out even for an equal index, because the item at that index may now carry
    // another name.
    emit dataChanged();
    emit selectionChanged();
}

void BrandModel::setBrands(const models::single_selection_filter<models::brand_item>& brands)
{
    list_.update(brands.items, brands.selected_index,
                 [](Brand& item, const models::brand_item& entry) { item.setName(entry.name); });
}

void BankModel::setBanks(const models::single_selection_filter<models::bank_item>& banks)
{
    list_.update(banks.items, banks.selected_index,
                 [](Bank& item, const models::bank_item& entry) { item.setName(entry.name); });
}

void ProductModel::setSelection(std::optional<std::int32_t> selection)
{
    // An equal selection makes select return false, so repeating the host's value does not wake
    // QML bindings.
    if (list_.select(selection)) {
        emit selectionChanged();
    }
}

void BrandModel::setSelection(std::optional<std::int32_t> selection)
{
    if (list_.select(selection)) {
        emit selectionChanged();
    }
}

void BankModel::setSelection(std::optional<std::int32_t> selection)
{
    if (list_.select(selection)) {
        emit selectionChanged();
    }
}

}  // namespace vq::odr::renderer
