#include "viewmodels/browser/browser_items.hpp"

#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

namespace vq::odr::renderer {
namespace {

SoundResult::IconType icon_type(const std::optional<models::sound_icon>& icon)
{
    if (!icon) {
        return SoundResult::None;
    }
    switch (*icon) {
    case models::sound_icon::keyboard:
        return SoundResult::Keyboard;
    case models::sound_icon::multi:
        return SoundResult::Multi;
    }
    return SoundResult::None;
}

}  // namespace

void Brand::setName(std::string_view name)
{
    store_and_notify(this, name_, from_utf8(name), &Brand::nameChanged);
}

void Brand::setSelected(bool selected)
{
    store_and_notify(this, selected_, selected, &Brand::selectedChanged);
}

void Bank::setName(std::string_view name)
{
    store_and_notify(this, name_, from_utf8(name), &Bank::nameChanged);
}

void Bank::setSelected(bool selected)
{
    store_and_notify(this, selected_, selected, &Bank::selectedChanged);
}

void Product::setData(const models::product_item<protocol::device_asset_id>& product)
{
    QString name = from_utf8(std::string_view(product.name));
    bool changed = name != name_;
    name_ = std::move(name);
    // The host's list says nothing of a missing spoken name: it counts as new.
    changed = changed || !product.accessible_name || *product.accessible_name != accessibleName_;
    accessibleName_ = product.accessible_name.value_or(std::string());
    QUrl thumbnail;
    if (product.thumbnail_image) {
        thumbnail = QUrl(QStringLiteral("image://vq_asset/%1").arg(product.thumbnail_image->value()), QUrl::StrictMode);
    }
    changed = changed || thumbnail != thumbnail_;
    thumbnail_ = std::move(thumbnail);
    if (changed) {
        emit dataChanged();
    }
}

void Product::setSelected(bool selected)
{
    store_and_notify(this, selected_, selected, &Product::selectedChanged);
}

void Tag::setTagData(const models::tag_item& tag)
{
    QString name = from_utf8(std::string_view(tag.name));
    const State state = tag.dimmed ? Dimmed : Active;
    if (name == name_ && state == state_) {
        return;
    }
    name_ = std::move(name);
    state_ = state;
    emit dataChanged();
}

void Tag::setSelected(bool selected)
{
    store_and_notify(this, selected_, selected, &Tag::selectedChanged);
}

SoundResult::SoundResult(QObject* parent, int row, const models::device_sound_item& sound) : QObject(parent)
{
    setSoundData(row, sound);
}

void SoundResult::setSoundData(int row, const models::device_sound_item& sound)
{
    row_ = row;
    name_ = from_utf8(std::string_view(sound.name));
    isFavorite_ = sound.is_favorite;
    isUser_ = sound.is_user_saved;
    iconType_ = icon_type(sound.icon);
    emit dataChanged();
}

bool SoundResult::bound() const
{
    // The receivers count the QML bindings still attached; isSignalConnected
    // stays true once any binding ever attached, so results shown once would
    // never be recycled.
    return receivers(SIGNAL(dataChanged())) > 0;
}

}  // namespace vq::odr::renderer
