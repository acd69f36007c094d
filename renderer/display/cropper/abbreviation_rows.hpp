#pragma once

#include <QStringView>

#include <span>

// The abbreviations of the music and audio vocabulary that the string
// cropper applies: full text, short text. Keys are unique even ignoring
// case; every short text is shorter than its full text, and some short texts
// are keys themselves, so abbreviating again shortens further.
namespace vq::odr::renderer {

struct AbbreviationRow {
    QStringView full;
    QStringView abbreviated;
};

std::span<const AbbreviationRow> abbreviationRows();

}  // namespace vq::odr::renderer
