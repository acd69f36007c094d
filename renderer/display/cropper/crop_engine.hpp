#pragma once

#include "display/cropper/crop_algorithm.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <cstddef>
#include <list>
#include <map>
#include <memory_resource>

// The string cropper's engine: the abbreviation table and its index by key
// length, one width cache entry per font and width (its metrics and the
// length below which every text fits), and the crop results of all entries
// in one list, most recently used first, trimmed by 128 when it reaches
// 16384. GUI thread only: nothing here is locked.
namespace vq::odr::renderer {

class CropEngine {
public:
    static constexpr std::size_t result_limit = 16384;
    static constexpr std::size_t results_kept = result_limit - 128;

    explicit CropEngine(AbbreviationTable&& abbreviations);
    CropEngine(const CropEngine&) = delete;
    CropEngine& operator=(const CropEngine&) = delete;

    int maxStringLengthWithoutCropping(const QFont& font, double width);
    // `text` is not empty.
    QString cropString(const QString& text, const QFont& font, double width);

    const AbbreviationGroups& groups() const { return m_abbreviationsByLength; }
    std::size_t cropResultCount() const { return m_cropResultCount; }

private:
    struct WidthCacheKey {
        QFont font;
        int width;
        bool operator<(const WidthCacheKey& other) const
        {
            if (font < other.font) {
                return true;
            }
            if (other.font < font) {
                return false;
            }
            return width < other.width;
        }
    };
    struct CropResult;
    using ResultList = std::pmr::list<CropResult>;
    struct WidthCacheEntry {
        WidthCacheEntry(const QFont& font, int width, std::pmr::memory_resource* memory);

        QFontMetricsF metrics;
        FontCropMetrics cropMetrics{metrics};
        int maxLengthWithoutCropping = 0;
        std::pmr::map<QString, ResultList::iterator> results;
    };
    struct CropResult {
        QString text;
        QString cropped;
        WidthCacheEntry* entry;
    };

    WidthCacheEntry& widthCacheEntry(const QFont& font, double width);
    void trim();

    std::pmr::unsynchronized_pool_resource m_pool;
    AbbreviationTable m_abbreviations;
    AbbreviationGroups m_abbreviationsByLength;
    std::pmr::map<WidthCacheKey, WidthCacheEntry> m_widthCache{&m_pool};
    std::size_t m_cropResultCount = 0;
    ResultList m_cropResultLru{&m_pool};
};

}  // namespace vq::odr::renderer
