#include "viewmodels/browser/browser_model.hpp"

#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/store_and_notify.hpp"

#include <string_view>
#include <utility>

namespace vq::odr::renderer {

namespace {

// Default row.
constexpr int file_type_dual = 2;
constexpr int user_saved_button = 4;
constexpr int favorites_button = 5;
constexpr int set_favorite_button = 6;
constexpr int load_button = 7;
// Shift row.
constexpr int quick_browse_button = 2;
constexpr int speak_preset_button = 3;
constexpr int reset_filters_button = 6;
constexpr int prehear_button = 7;

// The filter bar's encoders.
constexpr int brand_encoder = 0;
constexpr int product_encoder = 1;
constexpr int bank_encoder = 2;
constexpr int subbank_encoder = 3;
constexpr int type_encoder = 4;
constexpr int subtype_encoder = 5;
constexpr int character_encoder = 6;
constexpr int filter_bar_page_type = 2;
constexpr int products_per_page = 8;

// The controls whose texts and buttons the screen reader reads on this page.
constexpr std::uint8_t reader_kind_encoder = 3;
constexpr std::uint8_t reader_kind_button = 0;
constexpr std::uint8_t reader_kind_shift_button = 1;
constexpr std::uint8_t reader_kind_main_encoder = 4;

}  // namespace

BrowserModel::BrowserModel(PluginChainModel* pluginChain, QObject* parent)
    : AbstractPageViewModel(parent),
      pageButtons_(new PageButtonViewModel(new ButtonViewModel, new ButtonViewModel, this)),
      filterBar_(new ErpRowModel(this)), screenModel_(new ScreenViewModel(this)),
      fileTypes_(pageButtons_->defaultState()->dualButton(file_type_dual))
{
    setUpDefaultRow(pluginChain);
    setUpShiftRow(pluginChain);
    updateSoundButtons();
    connect(&sounds_, &SoundModel::selectedIndexChanged, this, &BrowserModel::updateSoundButtons);
    setUpFilterBar();
    updateSelectedSoundText();
    connect(&sounds_, &SoundModel::dataChanged, this, &BrowserModel::updateSelectedSoundText);
    connect(&sounds_, &SoundModel::selectedIndexChanged, this, &BrowserModel::updateSelectedSoundText);
    setUpScreenModel();
    connect(&sounds_, &SoundModel::selectedIsFavoriteChanged, this, [this] {
        if (ButtonViewModel* row = defaultRow()) {
            row->setButtonChecked(set_favorite_button, sounds_.selectedIsFavorite());
        }
    });
}

ButtonViewModel* BrowserModel::defaultRow() const
{
    return pageButtons_ ? pageButtons_->defaultState() : nullptr;
}

ButtonViewModel* BrowserModel::shiftRow() const
{
    return pageButtons_ ? pageButtons_->shiftState() : nullptr;
}

void BrowserModel::setUpDefaultRow(PluginChainModel* pluginChain)
{
    ButtonViewModel* row = defaultRow();
    if (pluginChain) {
        // Still the chain's button.
        row->setDualButton(0, pluginChain->currentPluginButton());
    }
    const std::pair<int, QString> buttons[] = {{user_saved_button, QStringLiteral("User Saved")},
                                               {favorites_button, QStringLiteral("Favorites")},
                                               {set_favorite_button, QStringLiteral("Set Favorite")},
                                               {load_button, QStringLiteral("Load")}};
    for (const auto& [index, text] : buttons) {
        row->setButtonText(index, text);
        row->setButtonVisible(index, true);
        if (index != load_button) {
            row->setButtonCheckable(index, true);
        }
    }
}

void BrowserModel::setUpShiftRow(PluginChainModel* pluginChain)
{
    ButtonViewModel* row = shiftRow();
    if (pluginChain) {
        row->setDualButton(0, pluginChain->moveButton());
    }
    row->setButtonText(quick_browse_button, QStringLiteral("Quick Browse"));
    row->setButtonVisible(quick_browse_button, true);
    row->setButtonEnabled(quick_browse_button, false);
    // Shown only when the device application says so.
    row->setButtonText(speak_preset_button, QStringLiteral("Speak Preset"));
    row->setButtonCheckable(speak_preset_button, true);
    row->setButtonEnabled(speak_preset_button, true);
    row->setButtonText(reset_filters_button, QStringLiteral("Reset Filters"));
    row->setButtonVisible(reset_filters_button, true);
    row->setButtonEnabled(reset_filters_button, false);
    row->setButtonText(prehear_button, QStringLiteral("Prehear Off"));
    row->setButtonVisible(prehear_button, true);
    row->setButtonCheckable(prehear_button, true);
}

void BrowserModel::setUpFilterBar()
{
    filterBar_->setPageType(filter_bar_page_type);
    const QString names[] = {QStringLiteral("Brand"),   QStringLiteral("Product"), QStringLiteral("Bank"),
                             QStringLiteral("Sub Bank"), QStringLiteral("Type"),    QStringLiteral("Subtype"),
                             QStringLiteral("Character")};
    for (int index = 0; index < ErpRowModel::slot_count; ++index) {
        ErpParameter* encoder = filterBar_->parameter(index);
        encoder->setEnabled(false);
        encoder->setVisible(true);
        if (index < static_cast<int>(std::size(names))) {
            encoder->setName(names[index]);
        }
    }

    const auto followList = [this]<class List>(List& list, int index) {
        ErpParameter* encoder = filterBar_->parameter(index);
        connect(&list, &List::selectionChanged, encoder,
                [encoder, &list] { encoder->setValueString(list.selectedName(), {}); });
        connect(&list, &List::dataChanged, encoder,
                [encoder, &list] { encoder->setEnabled(list.enabled()); });
    };
    followList(brands_, brand_encoder);
    connect(&products_, &ProductModel::selectionChanged, this, [this] {
        updateProductEncoder();
        updateProductPage();
    });
    connect(&products_, &ProductModel::dataChanged, this, [this] {
        filterBar_->parameter(product_encoder)->setEnabled(products_.enabled());
        updateProductPage();
    });
    followList(banks_, bank_encoder);
    followList(subbanks_, subbank_encoder);

    const auto followTags = [this](TagModel& tags, int index) {
        ErpParameter* encoder = filterBar_->parameter(index);
        connect(&tags, &TagModel::selectedNameChanged, encoder,
                [encoder, &tags] { encoder->setValueString(tags.selectedName(), {}); });
        connect(&tags, &TagModel::enabledChanged, encoder, [encoder, &tags] { encoder->setEnabled(tags.enabled()); });
    };
    followTags(types_, type_encoder);
    followTags(subtypes_, subtype_encoder);
    followTags(characters_, character_encoder);
    filterBar_->setCurrentPage(-1);
}

void BrowserModel::setUpScreenModel()
{
    screenModel_->setButton(defaultRow()->button(load_button), false);
    screenModel_->setTextLinkedControls({LinkedControl{reader_kind_encoder, 0},
                                         LinkedControl{reader_kind_button, load_button},
                                         LinkedControl{reader_kind_shift_button, load_button}});
    screenModel_->setButtonLinkedControls({LinkedControl{reader_kind_main_encoder, 0}});
    screenModel_->setBypassScreenTextReadout(!shiftRow()->button(speak_preset_button)->checked());
}

void BrowserModel::setSettings(const models::browser_settings& settings)
{
    prehearEnabled_ = settings.prehear_enabled;
    resetFiltersEnabled_ = settings.reset_filters_enabled;
    if (ButtonViewModel* row = shiftRow()) {
        row->setButtonChecked(prehear_button, settings.prehear_enabled);
        row->setButtonText(prehear_button,
                           settings.prehear_enabled ? QStringLiteral("Prehear On") : QStringLiteral("Prehear Off"));
        row->setButtonEnabled(quick_browse_button, settings.quickbrowse_enabled);
        row->setButtonEnabled(reset_filters_button, settings.reset_filters_enabled);
    }
    emit settingsChanged();
}

void BrowserModel::setActiveMenu(std::uint8_t menu)
{
    // The host counts brands 0 .. characters 5; products and the rest follow.
    const ActiveMenu active = menu <= 5 ? static_cast<ActiveMenu>(menu + 1) : Product;
    store_and_notify(this, activeMenu_, active, &BrowserModel::activeMenuChanged);
}

void BrowserModel::setData(models::device_browser_data data)
{
    setSounds(std::move(data.sounds));
    setFilters(std::move(data.filters));
}

void BrowserModel::setFilters(models::device_browser_filters filters)
{
    products_.setProducts(filters.products);
    fileTypes_.setFileTypes(filters.file_types);
    setBrands(filters.brands);
    setBanks(banks_, filters.banks);
    setBanks(subbanks_, filters.subbanks);
    types_.setTags(filters.types);
    subtypes_.setTags(filters.subtypes);
    characters_.setTags(filters.characters);
    if (ButtonViewModel* row = defaultRow()) {
        row->setButtonChecked(user_saved_button, filters.user_saved);
        row->setButtonChecked(favorites_button, filters.favorites);
    }
}

void BrowserModel::setFilter(models::browser_filters_property property,
                             const models::device_browser_filter_value& value)
{
    using enum models::browser_filters_property;
    using product_list = models::single_selection_filter<models::product_item<protocol::device_asset_id>>;
    using bank_list = models::single_selection_filter<models::bank_item>;
    using tag_list = models::multi_selection_filter<models::tag_item>;
    switch (property) {
    case brands:
        setBrands(std::get<models::single_selection_filter<models::brand_item>>(value));
        break;
    case banks:
        setBanks(banks_, std::get<bank_list>(value));
        break;
    case subbanks:
        setBanks(subbanks_, std::get<bank_list>(value));
        break;
    case types:
        types_.setTags(std::get<tag_list>(value));
        break;
    case subtypes:
        subtypes_.setTags(std::get<tag_list>(value));
        break;
    case characters:
        characters_.setTags(std::get<tag_list>(value));
        break;
    case products:
        products_.setProducts(std::get<product_list>(value));
        break;
    case file_types:
        fileTypes_.setFileTypes(std::get<models::carousel_filter<models::filetype_item>>(value));
        break;
    case user_saved:
    case favorites:
        if (ButtonViewModel* row = defaultRow()) {
            row->setButtonChecked(property == user_saved ? user_saved_button : favorites_button,
                                  std::get<bool>(value));
        }
        break;
    }
}

void BrowserModel::setFilterSelection(models::browser_filters_property property,
                                      const models::browser_filter_selection& selection)
{
    using enum models::browser_filters_property;
    using single = std::optional<std::int32_t>;
    switch (property) {
    case brands:
        brands_.setSelection(std::get<single>(selection));
        break;
    case banks:
        banks_.setSelection(std::get<single>(selection));
        break;
    case subbanks:
        subbanks_.setSelection(std::get<single>(selection));
        break;
    case products:
        products_.setSelection(std::get<single>(selection));
        break;
    case types:
        types_.setSelection(std::get<models::filter_indexes>(selection), false);
        break;
    case subtypes:
        subtypes_.setSelection(std::get<models::filter_indexes>(selection), false);
        break;
    case characters:
        characters_.setSelection(std::get<models::filter_indexes>(selection), false);
        break;
    case file_types:
        fileTypes_.showFileType(std::get<std::int32_t>(selection));
        break;
    case user_saved:
    case favorites:
        if (ButtonViewModel* row = defaultRow()) {
            row->setButtonChecked(property == user_saved ? user_saved_button : favorites_button,
                                  std::get<bool>(selection));
        }
        break;
    }
}

void BrowserModel::setSounds(models::device_sound_results sounds)
{
    sounds_.setSounds(std::move(sounds.items), sounds.selected_index);
}

void BrowserModel::setSoundItem(int row, const models::device_sound_item& sound)
{
    sounds_.setSoundItem(row, sound);
}

void BrowserModel::setSoundSelection(std::optional<std::int32_t> selection)
{
    sounds_.setSelection(selection);
}

void BrowserModel::setSpeakPresetState(bool on)
{
    ButtonViewModel* row = shiftRow();
    SingleScreenButton* button = row ? row->button(speak_preset_button) : nullptr;
    if (!button || button->checked() == on) {
        return;
    }
    button->setChecked(on);
    screenModel_->setBypassScreenTextReadout(!on);
}

void BrowserModel::setSpeakPresetVisible(bool visible)
{
    if (ButtonViewModel* row = shiftRow()) {
        row->setButtonVisible(speak_preset_button, visible);
    }
}

void BrowserModel::setBrands(const models::single_selection_filter<models::brand_item>& brands)
{
    brands_.setBrands(brands);
    emit brands_.dataChanged();
    emit brands_.selectionChanged();
}

void BrowserModel::setBanks(BankModel& model, const models::single_selection_filter<models::bank_item>& banks)
{
    model.setBanks(banks);
    emit model.dataChanged();
    emit model.selectionChanged();
}

void BrowserModel::updateSoundButtons()
{
    ButtonViewModel* row = defaultRow();
    if (!row) {
        return;
    }
    const int selected = sounds_.selectedIndex();
    const bool inside = selected >= 0 && selected < sounds_.numberOfSounds();
    row->setButtonEnabled(load_button, inside);
    row->setButtonEnabled(set_favorite_button, inside);
}

void BrowserModel::updateSelectedSoundText()
{
    if (!screenModel_) {
        return;
    }
    const int selected = sounds_.selectedIndex();
    const int count = sounds_.numberOfSounds();
    if (count == 0) {
        screenModel_->setFocusedItemText(QStringLiteral("No Results"));
    } else if (selected >= 0 && selected < count) {
        screenModel_->setFocusedItemText(sounds_.soundName(selected));
    } else {
        screenModel_->setFocusedItemText(QStringLiteral("No Results Selected"));
    }
}

void BrowserModel::updateProductEncoder()
{
    const class Product* product = products_.item(products_.selectedIndex());
    filterBar_->parameter(product_encoder)
        ->setValueString(product ? product->name() : QString(),
                         product ? std::string_view(product->accessibleName()) : std::string_view());
}

void BrowserModel::updateProductPage()
{
    const int selected = products_.selectedIndex();
    const class Product* product = products_.item(selected);
    filterBar_->setCurrentPage(product && selected > 0 ? selected / products_per_page : 0);
    // Rounded up, so that the selected product's page is always counted.
    filterBar_->setNumPages((products_.count() + products_per_page - 1) / products_per_page);
    filterBar_->setPageName(product && !product->name().isEmpty() ? product->name()
                                                                  : QStringLiteral("Not Selected"));
}

}  // namespace vq::odr::renderer
