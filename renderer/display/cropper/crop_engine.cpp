#include "display/cropper/crop_engine.hpp"

#include <cmath>
#include <iterator>
#include <utility>

namespace vq::odr::renderer {

CropEngine::CropEngine(AbbreviationTable&& abbreviations)
    : m_abbreviations(std::move(abbreviations)), m_abbreviationsByLength(groupAbbreviationsByLength(m_abbreviations))
{
    abbreviations.clear();
}

CropEngine::WidthCacheEntry::WidthCacheEntry(const QFont& font, int width, std::pmr::memory_resource* memory)
    : metrics(font), results(memory)
{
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
        found = m_widthCache
                    .emplace(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(font, key.width, &m_pool))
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
        m_cropResultLru.splice(m_cropResultLru.begin(), m_cropResultLru, found->second);
        return found->second->cropped;
    }
    QString cropped = abbreviateToWidth(text, entry.cropMetrics, m_abbreviationsByLength, width);
    m_cropResultLru.push_front(CropResult{text, cropped, &entry});
    try {
        entry.results.emplace(text, m_cropResultLru.begin());
    } catch (...) {
        m_cropResultLru.pop_front();
        throw;
    }
    ++m_cropResultCount;
    if (m_cropResultCount >= result_limit) {
        trim();
    }
    return cropped;
}

void CropEngine::trim()
{
    auto cut = std::next(m_cropResultLru.begin(), static_cast<std::ptrdiff_t>(results_kept));
    while (cut != m_cropResultLru.end()) {
        cut->entry->results.erase(cut->text);
        cut = m_cropResultLru.erase(cut);
        --m_cropResultCount;
    }
}

}  // namespace vq::odr::renderer
