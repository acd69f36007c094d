/*
 * Answers crops from a cache and runs the crop only on a miss. The font and whole-pixel width
 * select an entry; texts short enough for it come back unchanged, kept results are looked up in
 * its map, and the rest go through abbreviateToWidth. A kept result lives in the shared recency
 * list while its entry's map holds an iterator to it, so list, map and the two counters have to
 * change together.
 */
#include "display/cropper/crop_engine.hpp"

#include <cmath>
#include <utility>

namespace vq::odr::renderer {

CropEngine::CropEngine(AbbreviationTable&& abbreviations)
    : m_abbreviations(std::move(abbreviations)), m_abbreviationsByLength(groupAbbreviationsByLength(m_abbreviations))
{
    // A moved-from container has an unspecified content; clearing makes the caller's table
    // reliably empty.
    abbreviations.clear();
}

CropEngine::WidthCacheEntry::WidthCacheEntry(const FontCropMetrics& fontMetrics, int width,
                                             std::pmr::memory_resource* memory)
    : cropMetrics(fontMetrics), results(memory)
{
    const QFontMetricsF& metrics = cropMetrics.metrics();
    // With width 100, bearings of -1 each and a widest character of 14, the room is 98 and the
    // length 7; cropString compares with <, so up to 6 characters pass unmeasured.
    const double room = width + metrics.minLeftBearing() + metrics.minRightBearing();
    // A font without a widest character fits nothing unmeasured.
    if (room >= 0 && metrics.maxWidth() > 0) {
        maxLengthWithoutCropping = static_cast<int>(std::floor(room / metrics.maxWidth()));
    }
}

CropEngine::WidthCacheEntry& CropEngine::widthCacheEntry(const QFont& font, double width)
{
    const WidthCacheKey key{font, static_cast<int>(width)};
    auto found = m_widthCache.find(key);
    if (found == m_widthCache.end()) {
        // Map nodes never move, so the entry can hold a reference to these metrics, and results
        // can point to their entry.
        const FontCropMetrics& fontMetrics = m_fontMetrics.try_emplace(font, font).first->second;
        found = m_widthCache
                    .emplace(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(fontMetrics, key.width, &m_pool))
                    .first;
    }
    return found->second;
}

int CropEngine::maxStringLengthWithoutCropping(const QFont& font, double width)
{
    return widthCacheEntry(font, width).maxLengthWithoutCropping;
}

QString CropEngine::cropString(const QString& text, const QFont& font, double width)
{
    WidthCacheEntry& entry = widthCacheEntry(font, width);
    if (text.size() < entry.maxLengthWithoutCropping) {
        return text;
    }
    if (const auto found = entry.results.find(text); found != entry.results.end()) {
        // Splicing relinks the node without copying, so the iterator in the map stays valid.
        m_cropResultLru.splice(m_cropResultLru.begin(), m_cropResultLru, found->second);
        return found->second->cropped;
    }
    QString cropped = abbreviateToWidth(text, entry.cropMetrics, m_abbreviationsByLength, width);
    const std::size_t bytes = resultBytes(text, cropped);
    if (bytes > largest_kept_result_bytes) {
        return cropped;
    }
    // The list comes first because the map stores its iterator. If the map insertion throws, the
    // node is taken back, and the counters have not changed yet.
    m_cropResultLru.push_front(CropResult{text, cropped, &entry});
    try {
        entry.results.emplace(text, m_cropResultLru.begin());
    } catch (...) {
        m_cropResultLru.pop_front();
        throw;
    }
    ++m_cropResultCount;
    m_cropResultBytes += bytes;
    trim();
    return cropped;
}

std::size_t CropEngine::resultBytes(const QString& text, const QString& cropped)
{
    return static_cast<std::size_t>(text.size() + cropped.size()) * sizeof(QChar);
}

// The least recently used results go: 128 of them when the count reaches its
// limit, or as many as take a 128th of the bytes when these pass theirs.
void CropEngine::trim()
{
    // Decided once before the loop, so that a trim started at the limit runs on down to the lower
    // mark.
    const bool byCount = m_cropResultCount >= result_limit;
    const bool byBytes = m_cropResultBytes > result_bytes_limit;
    while ((byCount && m_cropResultCount > results_kept) || (byBytes && m_cropResultBytes > result_bytes_kept)) {
        const CropResult& last = m_cropResultLru.back();
        // The key is read from the list node, so the node must outlive this erase and the byte
        // count below.
        last.entry->results.erase(last.text);
        m_cropResultBytes -= resultBytes(last.text, last.cropped);
        --m_cropResultCount;
        m_cropResultLru.pop_back();
    }
}

}  // namespace vq::odr::renderer
