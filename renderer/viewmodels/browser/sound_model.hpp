#pragma once

#include "models/browser/browser_results.hpp"
#include "viewmodels/browser/sound_list_cache.hpp"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The browser's found sounds: a row a host record, shown through a
// SoundResult under the role "sound" that is made only for the rows QML
// asks for; the host's selection and whether the selected sound is a
// favourite. GUI thread.
namespace vq::odr::renderer {

class SoundModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int numberOfSounds READ numberOfSounds NOTIFY dataChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool selectedIsFavorite READ selectedIsFavorite NOTIFY selectedIsFavoriteChanged)

public:
    // The one role, not declared to QML: delegates read it by its name.
    enum SoundRole { RoleSound = Qt::UserRole };

    explicit SoundModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int numberOfSounds() const { return rowCount(); }
    // -1 until the host selects; may lie past the list.
    int selectedIndex() const { return selectedIndex_; }
    bool selectedIsFavorite() const { return selectedIsFavorite_; }
    const SoundListCache& cache() const { return *cache_; }
    // The row must be inside the list.
    QString soundName(int row) const;

    // A new list: the model resets and every result object goes.
    void setSounds(std::vector<models::device_sound_item> sounds, std::optional<std::int32_t> selection);
    void setSelection(std::optional<std::int32_t> selection);
    // One row changed; a row outside the list is refused with a warning.
    void setSoundItem(int row, const models::device_sound_item& sound);

signals:
    void dataChanged();
    void selectedIndexChanged();
    void selectedIsFavoriteChanged();

private:
    void updateSelectedIsFavorite();

    std::vector<models::device_sound_item> sounds_;
    std::optional<std::int32_t> selection_;
    SoundListCache* const cache_;
    int selectedIndex_ = -1;
    bool selectedIsFavorite_ = false;
};

}  // namespace vq::odr::renderer
