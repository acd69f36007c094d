/*
 * Hands out one result object per requested row and keeps them in order of use, newest first. A
 * request reuses the row's own object, else retargets an old unbound one, else creates another.
 * Retargeting changes the row of an existing object, so a pointer is tied to its row only while it
 * stays bound.
 */
#include "viewmodels/browser/sound_list_cache.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::odr::renderer {

SoundListCache::SoundListCache(const std::vector<models::device_sound_item>& sounds, QObject* owner)
    : QObject(owner), sounds_(sounds), owner_(owner)
{
}

SoundResult* SoundListCache::find(int row) const
{
    const auto found = std::ranges::find_if(recent_, [row](const SoundResult* result) { return result->row() == row; });
    return found == recent_.end() ? nullptr : *found;
}

SoundResult* SoundListCache::get(int row)
{
    const auto& sound = sounds_[static_cast<std::size_t>(row)];
    SoundResult* result = find(row);
    if (result != nullptr) {
        // Taken out here and put back at the front below, which keeps the order of use.
        std::erase(recent_, result);
    } else if (count() >= capacity_) {
        // Look at the least recently used results for one no delegate shows.
        const auto walked = std::min<std::ptrdiff_t>(count(), initial_capacity);
        const auto free = std::find_if(recent_.rbegin(), recent_.rbegin() + walked,
                                       [](const SoundResult* candidate) { return !candidate->bound(); });
        if (free != recent_.rbegin() + walked) {
            result = *free;
            // A reverse iterator's base lies one element further on, so stepping once first erases
            // the very element that was found.
            recent_.erase(std::next(free).base());
            result->setSoundData(row, sound);
        } else {
            // The result stays null, so the code below creates the additional object.
            ++capacity_;
            spdlog::warn("Sound cache too small increasing the size to {}", capacity_);
        }
    }
    if (result == nullptr) {
        result = new SoundResult(owner_, row, sound);
    }
    recent_.insert(recent_.begin(), result);
    return result;
}

void SoundListCache::clear()
{
    for (SoundResult* result : recent_) {
        // Deferred deletion, as delegates may still refer to the object until control returns to
        // the event loop.
        result->deleteLater();
    }
    recent_.clear();
}

}  // namespace vq::odr::renderer
