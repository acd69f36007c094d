#pragma once

#include "models/browser/browser_filters.hpp"
#include "models/browser/browser_results.hpp"
#include "viewmodels/browser/filetype_model.hpp"
#include "viewmodels/browser/filter_list_models.hpp"
#include "viewmodels/browser/sound_model.hpp"
#include "viewmodels/browser/tag_model.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

// The browser page: the found sounds, the filter lists (products, file
// types, brands, banks, sub-banks and the three tag columns), the filter
// menu the host has open, the page's two button rows, the encoder row over
// the filters (the filter bar) and the screen reader's text of the selected
// sound. The lists are members: QML binds to them once. The browser
// observer writes the host's browser here. GUI thread.
namespace vq::odr::renderer {

class PluginChainModel;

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
    Q_PROPERTY(bool resetFiltersEnabled READ resetFiltersEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool prehearEnabled READ prehearEnabled NOTIFY settingsChanged)
    Q_PROPERTY(ErpRowModel* filterBar READ filterBar CONSTANT)

public:
    enum ActiveMenu { Product = 0, Brands = 1, Banks = 2, Subbanks = 3, Type = 4, Subtype = 5, Character = 6 };
    Q_ENUM(ActiveMenu)

    // The chain model lends the dual button 0 of both rows; without one they
    // stay the rows' own.
    explicit BrowserModel(PluginChainModel* pluginChain = nullptr, QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return pageButtons_.data(); }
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
    const FiletypeModel& fileTypes() const { return fileTypes_; }
    ActiveMenu activeMenu() const { return activeMenu_; }
    bool resetFiltersEnabled() const { return resetFiltersEnabled_; }
    bool prehearEnabled() const { return prehearEnabled_; }
    ErpRowModel* filterBar() const { return filterBar_; }
    // Null once the row is gone.
    ButtonViewModel* defaultRow() const;
    ButtonViewModel* shiftRow() const;

    // Announces every time.
    void setSettings(const models::browser_settings& settings);
    // The host's menu: brands, banks, sub-banks and the tag columns open
    // their own list, anything else the products.
    void setActiveMenu(std::uint8_t menu);
    void setData(models::device_browser_data data);
    void setFilters(models::device_browser_filters filters);
    // The value's kind must be the property's (std::bad_variant_access).
    void setFilter(models::browser_filters_property property, const models::device_browser_filter_value& value);
    void setFilterSelection(models::browser_filters_property property,
                            const models::browser_filter_selection& selection);
    void setSounds(models::device_sound_results sounds);
    void setSoundItem(int row, const models::device_sound_item& sound);
    void setSoundSelection(std::optional<std::int32_t> selection);
    // The "Speak Preset" button; checked, the screen reader reads the page.
    void setSpeakPresetState(bool on);
    void setSpeakPresetVisible(bool visible);

signals:
    void settingsChanged();
    void activeMenuChanged();
    void selectedSoundChanged();

private:
    void setUpDefaultRow(PluginChainModel* pluginChain);
    void setUpShiftRow(PluginChainModel* pluginChain);
    void setUpFilterBar();
    void setUpScreenModel();
    // Load and Set Favorite need a sound inside the list.
    void updateSoundButtons();
    // "No Results", the selected sound's name or "No Results Selected".
    void updateSelectedSoundText();
    void updateProductEncoder();
    // The filter bar's page: the one holding the selected product, of the
    // products' pages of eight.
    void updateProductPage();
    void setBrands(const models::single_selection_filter<models::brand_item>& brands);
    void setBanks(BankModel& model, const models::single_selection_filter<models::bank_item>& banks);

    QPointer<PageButtonViewModel> pageButtons_;
    QPointer<ErpRowModel> filterBar_;
    QPointer<ScreenViewModel> screenModel_;
    ActiveMenu activeMenu_ = Product;
    ProductModel products_;
    FiletypeModel fileTypes_;
    BrandModel brands_;
    BankModel banks_;
    BankModel subbanks_;
    SoundModel sounds_;
    TagModel types_;
    TagModel subtypes_;
    TagModel characters_;
    bool prehearEnabled_ = false;
    bool resetFiltersEnabled_ = false;
};

}  // namespace vq::odr::renderer
