#pragma once

#include "display/cropper/crop_algorithm.hpp"
#include "display/cropper/font_crop_metrics.hpp"

#include <QFont>
#include <QString>

#include <cstddef>
#include <list>
#include <map>
#include <memory_resource>

// The string cropper's engine: the abbreviation table and its index by key
// length, the metrics of each font asked for, one width cache entry per font
// and width (the font's metrics and the length below which every text fits),
// and the crop results of all entries in one list, most recently used first,
// trimmed by 128 when it reaches 16384 and by a 128th of its bytes when their
// texts pass 4 MiB. GUI thread only: nothing here is locked.
namespace vq::odr::renderer {

class CropEngine {
public:
    static constexpr std::size_t result_limit = 16384;
    static constexpr std::size_t results_kept = result_limit - 128;
    // The bytes of the kept results' texts (the text and its cropped form):
    // host names can be long, so the count alone does not bound them. A
    // result that alone takes more than a 128th of the limit (16,384
    // characters in the text and its cropped form together) is not kept.
    static constexpr std::size_t result_bytes_limit = 4 * 1024 * 1024;
    static constexpr std::size_t result_bytes_kept = result_bytes_limit - result_bytes_limit / 128;
    static constexpr std::size_t largest_kept_result_bytes = result_bytes_limit / 128;

    explicit CropEngine(AbbreviationTable&& abbreviations);
    CropEngine(const CropEngine&) = delete;
    CropEngine& operator=(const CropEngine&) = delete;

    int maxStringLengthWithoutCropping(const QFont& font, double width);
    // `text` is not empty.
    QString cropString(const QString& text, const QFont& font, double width);

    const AbbreviationGroups& groups() const { return m_abbreviationsByLength; }
    std::size_t cropResultCount() const { return m_cropResultCount; }
    std::size_t cropResultBytes() const { return m_cropResultBytes; }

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
        WidthCacheEntry(const FontCropMetrics& fontMetrics, int width, std::pmr::memory_resource* memory);

        // Shared by the entries of one font.
        const FontCropMetrics& cropMetrics;
        int maxLengthWithoutCropping = 0;
        std::pmr::map<QString, ResultList::iterator> results;
    };
    struct CropResult {
        QString text;
        QString cropped;
        WidthCacheEntry* entry;
    };

    static std::size_t resultBytes(const QString& text, const QString& cropped);
    WidthCacheEntry& widthCacheEntry(const QFont& font, double width);
    void trim();

    std::pmr::unsynchronized_pool_resource m_pool;
    AbbreviationTable m_abbreviations;
    AbbreviationGroups m_abbreviationsByLength;
    std::pmr::map<QFont, FontCropMetrics> m_fontMetrics{&m_pool};
    std::pmr::map<WidthCacheKey, WidthCacheEntry> m_widthCache{&m_pool};
    std::size_t m_cropResultCount = 0;
    std::size_t m_cropResultBytes = 0;
    ResultList m_cropResultLru{&m_pool};
};

}  // namespace vq::odr::renderer
