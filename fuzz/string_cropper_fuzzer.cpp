// Feeds names to the string cropper's algorithm: the first byte gives the
// width (in pixels), the rest is the name, two bytes a UTF-16 code unit (lone
// surrogates included). The generated metrics give each character an advance
// of 0 to 4 pixels, some an overhang, and the laid-out width some kerning. The
// result must be no longer than the name and fit, or be empty; the key
// matchers must find, match for match, what a case-insensitive regular
// expression of each group's keys finds. A long name that takes more than
// the time-out (the crop costing the square of the length) is a finding.

#include "display/cropper/abbreviation_rows.hpp"
#include "display/cropper/crop_algorithm.hpp"
#include "display/cropper/testing/generated_metrics.hpp"

#include <QRegularExpression>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using testing::GeneratedMetrics;

struct Cropper {
    Cropper()
    {
        AbbreviationTable table;
        for (const AbbreviationRow& row : abbreviationRows()) {
            table.emplace(row.full.toString(), row.abbreviated.toString());
        }
        groups = groupAbbreviationsByLength(table);
        for (const auto& [length, group] : groups.byLength) {
            QStringList keys;
            for (const auto& abbreviation : group.abbreviations) {
                keys.push_back(QRegularExpression::escape(abbreviation.first));
            }
            patterns.emplace(length, QRegularExpression(keys.join(u'|'), QRegularExpression::CaseInsensitiveOption));
        }
    }

    AbbreviationGroups groups;
    std::map<int, QRegularExpression> patterns;
};

void checkMatchers(const Cropper& cropper, const QString& text)
{
    KeyCodes codes;
    cropper.groups.alphabet.encode(text, codes);
    const bool valid = QStringView(text).isValidUtf16();
    for (const auto& [length, group] : cropper.groups.byLength) {
        auto expected = cropper.patterns.at(length).globalMatch(text);
        auto found = group.keys.find(codes, 0);
        // The matchers are asked only of valid texts; there the pattern
        // finds nothing.
        if (!valid) {
            if (expected.hasNext()) {
                __builtin_trap();
            }
            continue;
        }
        while (expected.hasNext()) {
            if (found.position != expected.next().capturedStart()) {
                __builtin_trap();
            }
            found = group.keys.find(codes, found.position + length);
        }
        if (found.position >= 0) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Cropper cropper;
    if (size < 3) {
        return 0;
    }
    const double width = data[0];
    QString text;
    text.reserve(static_cast<qsizetype>((size - 1) / 2));
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        text += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    checkMatchers(cropper, text);
    const GeneratedMetrics metrics;
    const QString cropped = abbreviateToWidth(text, metrics, cropper.groups, width);
    if (cropped.size() > text.size() || (!cropped.isEmpty() && cropped != text && !fitsWidth(metrics, cropped, width))) {
        __builtin_trap();
    }
    return 0;
}
