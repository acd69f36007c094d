#include "viewmodels/browser/filter_list_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

using product_entry = models::product_item<protocol::device_asset_id>;

models::single_selection_filter<models::brand_item> brands(int count, std::optional<std::int32_t> selected)
{
    models::single_selection_filter<models::brand_item> filter;
    for (int row = 0; row < count; ++row) {
        filter.items.push_back({"Brand " + std::to_string(row)});
    }
    filter.selected_index = selected;
    return filter;
}

TEST(FilterListModels, AShorterListDeletesItsSurplusItemsAndALongerOneMakesNewOnes)
{
    testing::qt_application app;
    BrandModel model;
    model.setBrands(brands(5, 1));
    QPointer<Brand> kept = model.item(2);
    QPointer<Brand> surplus = model.item(4);
    model.setBrands(brands(3, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(surplus.isNull());
    EXPECT_EQ(model.item(2), kept.data());
    EXPECT_EQ(model.selectedName(), QStringLiteral("Brand 1"));
    model.setBrands(brands(5, 1));
    EXPECT_NE(model.item(4), nullptr);
    EXPECT_TRUE(model.enabled());
}

// QML may call the list's operations with any index and any object.
TEST(FilterListModels, TheListPropertyReadsNullOutsideItsItemsAndTakesNoNullItem)
{
    testing::qt_application app;
    BrandModel model;
    model.setBrands(brands(2, 0));
    QQmlListProperty<Brand> list = model.list();
    for (const qsizetype row : {qsizetype(-1), qsizetype(2), qsizetype(1) << 40}) {
        EXPECT_EQ(list.at(&list, row), nullptr) << row;
        list.replace(&list, row, new Brand(&model));
    }
    list.append(&list, nullptr);
    list.replace(&list, 0, nullptr);
    EXPECT_EQ(list.count(&list), 2);
    EXPECT_NE(list.at(&list, 0), nullptr);

    // An item put in from outside lives as long as the list.
    auto* added = new Brand;
    list.append(&list, added);
    EXPECT_EQ(added->parent(), &model);
    EXPECT_EQ(list.at(&list, 2), added);

    list.clear(&list);
    list.removeLast(&list);
    EXPECT_EQ(list.count(&list), 0);
    EXPECT_EQ(list.at(&list, 0), nullptr);
    EXPECT_EQ(model.item(0), nullptr);
}

TEST(FilterListModels, ASelectionOutsideTheListKeepsTheOldItemSelected)
{
    testing::qt_application app;
    BankModel model;
    model.setBanks({{{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}, 0});
    QSignalSpy selection(&model, &BankModel::selectionChanged);
    model.setSelection(7);
    EXPECT_TRUE(model.item(0)->selected());
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_EQ(selection.count(), 1);

    model.setSelection(2);
    EXPECT_TRUE(model.item(2)->selected());
    model.setSelection(2);
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(model.selectedName(), QStringLiteral("C"));
}

TEST(FilterListModels, ProductsShowTheirThumbnailAndAnnounceTheListEveryTime)
{
    testing::qt_application app;
    ProductModel model;
    product_entry with_thumbnail{"Piano", protocol::device_asset_id(123), std::string("Grand piano")};
    product_entry without{"Organ", std::nullopt, std::nullopt};
    models::single_selection_filter<product_entry> products{{with_thumbnail, without}, 0};
    model.setProducts(products);
    EXPECT_EQ(model.item(0)->thumbnail(), QUrl(QStringLiteral("image://vq_asset/123")));
    EXPECT_TRUE(model.item(1)->thumbnail().isEmpty());
    EXPECT_EQ(model.selectedName(), QStringLiteral("Piano"));

    QSignalSpy data(&model, &ProductModel::dataChanged);
    QSignalSpy selection(&model, &ProductModel::selectionChanged);
    QSignalSpy first(model.item(0), &Product::dataChanged);
    QSignalSpy second(model.item(1), &Product::dataChanged);
    model.setProducts(products);
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 1);
}

}  // namespace
}  // namespace vq::odr::renderer
