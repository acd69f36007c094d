/*
 * Each entry sits in two indexes: a list with the latest used in front, and a tree sorted by key.
 * Lookups go through the tree, eviction takes the list's back.
 */
#include "display/assets/decoded_picture_cache.hpp"

#include <limits>

namespace vq::odr::renderer {

DecodedPictureCache::DecodedPictureCache(std::pmr::memory_resource* memory)
    : entries_(container::allocator_type(memory))
{
}

std::optional<QImage> DecodedPictureCache::find(protocol::device_asset_id id, QSize requestedSize)
{
    auto& byKey = entries_.get<1>();
    const auto found = byKey.find(keyOf(id, requestedSize));
    if (found == byKey.end()) {
        return std::nullopt;
    }
    auto& byUse = entries_.get<0>();
    // Only relinks the list node, so `found` stays valid for the return.
    byUse.relocate(byUse.begin(), entries_.project<0>(found));
    return found->picture;
}

qsizetype DecodedPictureCache::heldBytes(const QImage& picture)
{
    qsizetype bytes = picture.sizeInBytes();
    for (const QString& key : picture.textKeys()) {
        bytes += (key.size() + picture.text(key).size()) * static_cast<qsizetype>(sizeof(QChar));
    }
    return bytes;
}

void DecodedPictureCache::offer(protocol::device_asset_id id, QSize requestedSize, const QImage& picture)
{
    // Without text, 128x128 at 32 bits a pixel is exactly 65536 bytes and refused; 127x128 takes
    // 65024 and passes.
    if (heldBytes(picture) >= max_picture_bytes) {
        return;
    }
    // A duplicate key fails the insertion and leaves the older picture's place in the use order
    // unchanged.
    if (!entries_.get<0>().push_front(entry{keyOf(id, requestedSize), picture}).second) {
        return;
    }
    if (entries_.size() > max_entries) {
        entries_.get<0>().pop_back();
    }
}

void DecodedPictureCache::forget(protocol::device_asset_id id)
{
    auto& byKey = entries_.get<1>();
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // Tuples compare the id first, so these bounds span every size, negative ones included.
    byKey.erase(byKey.lower_bound(key_type{id.value(), lowest, lowest}),
                byKey.upper_bound(key_type{id.value(), highest, highest}));
}

}  // namespace vq::odr::renderer
