#pragma once

#include "models/browser/browser_results.hpp"
#include "viewmodels/browser/browser_items.hpp"

#include <QObject>

#include <vector>

// The result objects of the rows QML shows: 32 at first, recycled once no
// delegate shows them any more, one more only when all are still shown.
// Results are released together when a new list arrives. GUI thread.
namespace vq::odr::renderer {

class SoundListCache : public QObject {
    Q_OBJECT

public:
    static constexpr int initial_capacity = 32;

    // The records stay the owner's; the results are children of `owner`.
    SoundListCache(const std::vector<models::device_sound_item>& sounds, QObject* owner);

    // The row must be inside the records.
    SoundResult* get(int row);
    // The cached result of the row, or null.
    SoundResult* find(int row) const;
    void clear();

    int capacity() const { return capacity_; }
    int count() const { return static_cast<int>(recent_.size()); }

private:
    const std::vector<models::device_sound_item>& sounds_;
    QObject* const owner_;
    // Most recently used first.
    std::vector<SoundResult*> recent_;
    int capacity_ = initial_capacity;
};

}  // namespace vq::odr::renderer
