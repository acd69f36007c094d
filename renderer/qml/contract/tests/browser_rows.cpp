/*
 * Lists by hand what the browser classes declare to QML, as one row per class that pairs the
 * class's real meta-object with the expected names, types, signals and enumeration values. The
 * function builds the rows anew on each call and returns them by value, and every_class() moves
 * them into the full list together with those of the other groups. The rows hold plain strings, so
 * the compiler notices a renamed class or enumeration type but not a renamed property or signal. A
 * change to a browser class's QML interface therefore needs the same change here.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/browser/browser_items.hpp"
#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/browser/filetype_model.hpp"
#include "viewmodels/browser/filter_list_models.hpp"
#include "viewmodels/browser/sound_list_cache.hpp"
#include "viewmodels/browser/sound_model.hpp"
#include "viewmodels/browser/tag_model.hpp"

// The browser page, its sound list, tags and filter lists.
namespace vq::odr::renderer::contract {

// The order inside properties, emits and enum keys is the declaration order of the class, so a new
// entry goes where the class declares it, not at the end. A notify signal is written as a bare
// name in a property and with its parentheses under emits, so renaming one touches both places.
// Some signals notify no property, such as selectedSoundChanged() in BrowserModel, and are listed
// under emits alone. A constant property has no notify name, which leaves that field null.
std::vector<contract_class> browser_classes()
{
    using enum access;
    // Fields left out keep their defaults: no row sets methods, which states that the class
    // declares no slots or invokable methods, and each enumeration counts as unscoped and 4 bytes
    // wide. Designated initializers must follow the field order of contract_class. Strings are
    // exact, including the trailing space in the reason given for TagModel. RoleTag is 257 because
    // Qt::UserRole is 256 and the model's own roles start one above it. SoundListCache carries no
    // QML marker at all, while FiletypeModel has a reason but no element name.
    return {
        {.meta = &BrowserModel::staticMetaObject,
         .name = "BrowserModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("BrowserModel"),
         .properties =
             {
                 {"sounds", "SoundModel*", constant},
                 {"types", "TagModel*", constant},
                 {"subtypes", "TagModel*", constant},
                 {"characters", "TagModel*", constant},
                 {"products", "ProductModel*", constant},
                 {"brands", "BrandModel*", constant},
                 {"banks", "BankModel*", constant},
                 {"subbanks", "BankModel*", constant},
                 {"activeMenu", "BrowserModel::ActiveMenu", read, "activeMenuChanged"},
                 {"resetFiltersEnabled", "bool", read, "settingsChanged"},
                 {"prehearEnabled", "bool", read, "settingsChanged"},
                 {"filterBar", "ErpRowModel*", constant},
             },
         .emits =
             {
                 "settingsChanged()",
                 "activeMenuChanged()",
                 "selectedSoundChanged()",
             },
         .enums =
             {
                 {"ActiveMenu", QMetaType::fromType<BrowserModel::ActiveMenu>(),
                  {{"Product", 0}, {"Brands", 1}, {"Banks", 2}, {"Subbanks", 3}, {"Type", 4}, {"Subtype", 5},
                   {"Character", 6}}},
             },
        },
        {.meta = &SoundModel::staticMetaObject,
         .name = "SoundModel",
         .base = "QAbstractListModel",
         .info = uncreatable("SoundModel"),
         .properties =
             {
                 {"numberOfSounds", "int", read, "dataChanged"},
                 {"selectedIndex", "int", read, "selectedIndexChanged"},
                 {"selectedIsFavorite", "bool", read, "selectedIsFavoriteChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectedIndexChanged()",
                 "selectedIsFavoriteChanged()",
             },
        },
        {.meta = &SoundResult::staticMetaObject,
         .name = "SoundResult",
         .base = "QObject",
         .info = uncreatable("SoundResult"),
         .properties =
             {
                 {"name", "QString", read, "dataChanged"},
                 {"isFavorite", "bool", read, "dataChanged"},
                 {"isUser", "bool", read, "dataChanged"},
                 {"iconType", "SoundResult::IconType", read, "dataChanged"},
             },
         .emits =
             {
                 "dataChanged()",
             },
         .enums =
             {
                 {"IconType", QMetaType::fromType<SoundResult::IconType>(),
                  {{"None", 0}, {"Keyboard", 1}, {"Multi", 2}}},
             },
        },
        {.meta = &TagModel::staticMetaObject,
         .name = "TagModel",
         .base = "QAbstractListModel",
         .info = uncreatable("TagModel", "created from c++ "),
         .properties =
             {
                 {"lastSelectedIndex", "int", read, "selectionChanged"},
                 {"selectedNames", "QStringList", member, "selectionChanged"},
                 {"selectedName", "QString", read, "selectedNameChanged"},
                 {"enabled", "bool", read, "enabledChanged"},
             },
         .emits =
             {
                 "enabledChanged()",
                 "selectionChanged()",
                 "selectedNameChanged()",
             },
         .enums =
             {
                 {"TagRole", QMetaType::fromType<TagModel::TagRole>(), {{"RoleTag", 257}}},
             },
        },
        {.meta = &Tag::staticMetaObject,
         .name = "Tag",
         .base = "QObject",
         .info = uncreatable("Tag"),
         .properties =
             {
                 {"name", "QString", read, "dataChanged"},
                 {"state", "Tag::State", read, "dataChanged"},
                 {"selected", "bool", read, "selectedChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectedChanged()",
             },
         .enums =
             {
                 {"State", QMetaType::fromType<Tag::State>(), {{"Active", 0}, {"Dimmed", 1}}},
             },
        },
        {.meta = &ProductModel::staticMetaObject,
         .name = "ProductModel",
         .base = "QObject",
         .info = uncreatable("ProductModel"),
         .properties =
             {
                 {"list", "QQmlListProperty<Product>", read, "dataChanged"},
                 {"selectedIndex", "int", read, "selectionChanged"},
                 {"selectedName", "QString", read, "selectionChanged"},
                 {"enabled", "bool", read, "dataChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectionChanged()",
             },
        },
        {.meta = &Product::staticMetaObject,
         .name = "Product",
         .base = "QObject",
         .info = uncreatable("Product"),
         .properties =
             {
                 {"name", "QString", read_final, "dataChanged"},
                 {"thumbnail", "QUrl", read_final, "dataChanged"},
                 {"selected", "bool", read_final, "selectedChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectedChanged()",
             },
        },
        {.meta = &BrandModel::staticMetaObject,
         .name = "BrandModel",
         .base = "QObject",
         .info = uncreatable("BrandModel"),
         .properties =
             {
                 {"list", "QQmlListProperty<Brand>", read, "dataChanged"},
                 {"selectedIndex", "int", read, "selectionChanged"},
                 {"selectedName", "QString", read, "selectionChanged"},
                 {"enabled", "bool", read, "dataChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectionChanged()",
             },
        },
        {.meta = &Brand::staticMetaObject,
         .name = "Brand",
         .base = "QObject",
         .info = uncreatable("Brand"),
         .properties =
             {
                 {"name", "QString", read_final, "nameChanged"},
                 {"selected", "bool", read_final, "selectedChanged"},
             },
         .emits =
             {
                 "nameChanged()",
                 "selectedChanged()",
             },
        },
        {.meta = &BankModel::staticMetaObject,
         .name = "BankModel",
         .base = "QObject",
         .info = uncreatable("BankModel"),
         .properties =
             {
                 {"list", "QQmlListProperty<Bank>", read, "dataChanged"},
                 {"selectedIndex", "int", read, "selectionChanged"},
                 {"selectedName", "QString", read, "selectionChanged"},
                 {"enabled", "bool", read, "dataChanged"},
             },
         .emits =
             {
                 "dataChanged()",
                 "selectionChanged()",
             },
        },
        {.meta = &Bank::staticMetaObject,
         .name = "Bank",
         .base = "QObject",
         .info = uncreatable("Bank"),
         .properties =
             {
                 {"name", "QString", read_final, "nameChanged"},
                 {"selected", "bool", read_final, "selectedChanged"},
             },
         .emits =
             {
                 "nameChanged()",
                 "selectedChanged()",
             },
        },
        {.meta = &SoundListCache::staticMetaObject,
         .name = "SoundListCache",
         .base = "QObject",
         .info = {},
        },
        {.meta = &FiletypeModel::staticMetaObject,
         .name = "FiletypeModel",
         .base = "QObject",
         .info = unnamed_uncreatable(),
        },
    };
}

}  // namespace vq::odr::renderer::contract
