#pragma once

#include "viewmodels/browser/filter_list_models.hpp"
#include "viewmodels/browser/sound_model.hpp"
#include "viewmodels/browser/tag_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// The browser page: the found sounds, the filter lists (products, brands,
// banks, sub-banks and the three tag columns), the filter menu the host has
// open, the encoder row over the filters and the screen reader's text of
// the selected sound. The lists are members: QML binds to them once.
// GUI thread.
namespace vq::odr::renderer {

class BrowserModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(SoundModel* sounds READ sounds CONSTANT)
    Q_PROPERTY(TagModel* types READ types CONSTANT)
    Q_PROPERTY(TagModel* subtypes READ subtypes CONSTANT)
    Q_PROPERTY(TagModel* characters READ characters CONSTANT)
    Q_PROPERTY(ProductModel* products READ products CONSTANT)
    Q_PROPERTY(BrandModel* brands READ brands CONSTANT)
    Q_PROPERTY(BankModel* banks READ banks CONSTANT)
    Q_PROPERTY(BankModel* subbanks READ subbanks CONSTANT)
    Q_PROPERTY(ActiveMenu activeMenu READ activeMenu NOTIFY activeMenuChanged)
    Q_PROPERTY(ErpRowModel* filterBar READ filterBar CONSTANT)

public:
    enum ActiveMenu { Product = 0, Brands = 1, Banks = 2, Subbanks = 3, Type = 4, Subtype = 5, Character = 6 };
    Q_ENUM(ActiveMenu)

    explicit BrowserModel(QObject* parent = nullptr);

    QObject* erpRowModel() const override { return filterBar_.data(); }
    QObject* screenModel() const override { return screenModel_.data(); }

    SoundModel* sounds() { return &sounds_; }
    TagModel* types() { return &types_; }
    TagModel* subtypes() { return &subtypes_; }
    TagModel* characters() { return &characters_; }
    ProductModel* products() { return &products_; }
    BrandModel* brands() { return &brands_; }
    BankModel* banks() { return &banks_; }
    BankModel* subbanks() { return &subbanks_; }
    ActiveMenu activeMenu() const { return activeMenu_; }
    ErpRowModel* filterBar() const { return filterBar_; }

    // The host's menu: brands, banks, sub-banks and the tag columns open
    // their own list, anything else the products.
    void setActiveMenu(std::uint8_t menu);
    void setSoundSelection(std::optional<std::int32_t> selection);

signals:
    void settingsChanged();
    void activeMenuChanged();
    void selectedSoundChanged();

private:
    // "No Results", the selected sound's name or "No Results Selected".
    void updateSelectedSoundText();

    SoundModel sounds_;
    TagModel types_;
    TagModel subtypes_;
    TagModel characters_;
    ProductModel products_;
    BrandModel brands_;
    BankModel banks_;
    BankModel subbanks_;
    ActiveMenu activeMenu_ = Product;
    QPointer<ErpRowModel> filterBar_;
    QPointer<ScreenViewModel> screenModel_;
};

}  // namespace vq::odr::renderer
