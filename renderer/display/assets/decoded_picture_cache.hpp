#pragma once

#include "models/identifiers/identifiers.hpp"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <tuple>

// The most recently used small decoded pictures of the asset cache, keyed by
// asset id and requested size (an invalid size is a key of its own). Not
// synchronised: the asset cache guards it with its mutex.
namespace vq::odr::renderer {

class DecodedPictureCache {
public:
    static constexpr std::size_t max_entries = 64;
    // Pictures holding this many bytes or more, their pixels and text
    // together, are never kept.
    static constexpr qsizetype max_picture_bytes = 65536;

    explicit DecodedPictureCache(std::pmr::memory_resource* memory);

    // The kept picture, now the most recently used one.
    std::optional<QImage> find(protocol::device_asset_id id, QSize requestedSize);
    // What a picture holds: its pixels and its text.
    static qsizetype heldBytes(const QImage& picture);
    // Keeps a small picture unless its key is kept already; the least
    // recently used one goes when more than max_entries are kept.
    void offer(protocol::device_asset_id id, QSize requestedSize, const QImage& picture);
    // Drops the pictures of `id` at every size.
    void forget(protocol::device_asset_id id);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    using key_type = std::tuple<std::uint64_t, int, int>;
    struct entry {
        key_type key;
        QImage picture;
    };
    using container = boost::multi_index_container<
        entry,
        boost::multi_index::indexed_by<
            boost::multi_index::sequenced<>,
            boost::multi_index::ordered_unique<boost::multi_index::member<entry, key_type, &entry::key>>>,
        std::pmr::polymorphic_allocator<entry>>;

    static key_type keyOf(protocol::device_asset_id id, QSize requestedSize)
    {
        return {id.value(), requestedSize.width(), requestedSize.height()};
    }

    container entries_;
};

}  // namespace vq::odr::renderer
