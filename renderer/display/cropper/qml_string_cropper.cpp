/*
 * Copies the abbreviation rows into the engine's table at construction, then hands each request
 * from QML to that engine with the pixel width widened to double.
 */
#include "display/cropper/qml_string_cropper.hpp"

#include "display/cropper/abbreviation_rows.hpp"

namespace vq::odr::renderer {
namespace {

AbbreviationTable makeAbbreviationTable()
{
    AbbreviationTable table;
    table.reserve(abbreviationRows().size());
    for (const AbbreviationRow& row : abbreviationRows()) {
        table.emplace(row.full.toString(), row.abbreviated.toString());
    }
    return table;
}

}  // namespace

QMLStringCropper::QMLStringCropper() : QObject(nullptr), m_engine(makeAbbreviationTable()) {}

qsizetype QMLStringCropper::maxStringLengthWithoutCropping(const QFont& font, int width)
{
    return m_engine.maxStringLengthWithoutCropping(font, static_cast<double>(width));
}

QString QMLStringCropper::cropString(const QString& text, const QFont& font, int width)
{
    // Such requests end here and leave no result in the engine's cache;
    // maxStringLengthWithoutCropping has no such guard and passes negative widths on.
    if (width <= 0 || text.isEmpty()) {
        return {};
    }
    return m_engine.cropString(text, font, static_cast<double>(width));
}

}  // namespace vq::odr::renderer
