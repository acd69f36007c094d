/*
 * Serves the host's sound records as list rows and creates the objects QML sees through the cache
 * on demand. The records are the source of truth: a changed record is stored first and then copied
 * into its cached object, if there is one. The favourite flag is derived from the records and the
 * selected index, so each path that changes either recomputes it.
 */
#include "viewmodels/browser/sound_model.hpp"

#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

// The cache keeps a reference to sounds_, which is declared earlier and so already constructed;
// later lists are moved into that same vector.
SoundModel::SoundModel(QObject* parent) : QAbstractListModel(parent), cache_(new SoundListCache(sounds_, this)) {}

int SoundModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(sounds_.size());
}

QVariant SoundModel::data(const QModelIndex& index, int role) const
{
    // Guarantees a row inside the records, which the cache's get requires.
    if (role != RoleSound || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    return QVariant::fromValue(cache_->get(index.row()));
}

QHash<int, QByteArray> SoundModel::roleNames() const
{
    return {{RoleSound, "sound"}};
}

QString SoundModel::soundName(int row) const
{
    return from_utf8(std::string_view(sounds_[static_cast<std::size_t>(row)].name));
}

void SoundModel::setSounds(std::vector<models::device_sound_item> sounds, std::optional<std::int32_t> selection)
{
    beginResetModel();
    sounds_ = std::move(sounds);
    selection_ = selection;
    // Must happen before views ask again, or a row would return an object filled from the old
    // list.
    cache_->clear();
    emit dataChanged();
    setSelection(selection);
    endResetModel();
}

void SoundModel::setSelection(std::optional<std::int32_t> selection)
{
    const int index = selection.value_or(-1);
    if (index != selectedIndex_) {
        selection_ = selection;
        selectedIndex_ = index;
        emit selectedIndexChanged();
    }
    // Runs even for an equal index, since a new list may hold a different sound there.
    updateSelectedIsFavorite();
}

void SoundModel::setSoundItem(int row, const models::device_sound_item& sound)
{
    if (row < 0 || row >= rowCount()) {
        spdlog::warn("sound_item index out of range");
        return;
    }
    sounds_[static_cast<std::size_t>(row)] = sound;
    // The check comes first because get would create or recycle an object for a row nobody has
    // asked for.
    if (cache_->find(row) != nullptr) {
        cache_->get(row)->setSoundData(row, sound);
    }
    updateSelectedIsFavorite();
}

void SoundModel::updateSelectedIsFavorite()
{
    const bool inside = selectedIndex_ >= 0 && selectedIndex_ < rowCount();
    const bool favorite = inside && sounds_[static_cast<std::size_t>(selectedIndex_)].is_favorite;
    store_and_notify(this, selectedIsFavorite_, favorite, &SoundModel::selectedIsFavoriteChanged);
}

}  // namespace vq::odr::renderer
