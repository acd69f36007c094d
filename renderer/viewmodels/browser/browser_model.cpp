#include "viewmodels/browser/browser_model.hpp"

#include "viewmodels/store_and_notify.hpp"

namespace vq::odr::renderer {

BrowserModel::BrowserModel(QObject* parent)
    : AbstractPageViewModel(parent), filterBar_(new ErpRowModel(this)), screenModel_(new ScreenViewModel(this))
{
    connect(&sounds_, &SoundModel::dataChanged, this, &BrowserModel::updateSelectedSoundText);
    connect(&sounds_, &SoundModel::selectedIndexChanged, this, &BrowserModel::updateSelectedSoundText);
    updateSelectedSoundText();
}

void BrowserModel::setActiveMenu(std::uint8_t menu)
{
    // The host counts brands 0 .. characters 5; products and the rest follow.
    const ActiveMenu active = menu <= 5 ? static_cast<ActiveMenu>(menu + 1) : Product;
    store_and_notify(this, activeMenu_, active, &BrowserModel::activeMenuChanged);
}

void BrowserModel::setSoundSelection(std::optional<std::int32_t> selection)
{
    sounds_.setSelection(selection);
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

}  // namespace vq::odr::renderer
