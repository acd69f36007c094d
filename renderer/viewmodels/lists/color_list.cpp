/*
 * Translates colour indexes into colours and names, and separately keeps a list of colours as a
 * model with one role. The static lookups need no list and accept every int, falling back to
 * white. The list gets its length in the constructor and keeps it, so setColor can only replace an
 * entry and announce that row.
 */
#include "viewmodels/lists/color_list.hpp"

#include <algorithm>
#include <array>

namespace vq::odr::renderer {
namespace {

constexpr int grey_index = 30;
// The position is the index, so the order must match the palette: "Red" at 1 names palette entry
// 0. There is one name more than palette entries because black is answered without the palette.
constexpr std::array<const char*, 17> color_names{
    "Black", "Red",  "Orange",    "Light Orange", "Warm Yellow", "Yellow", "Lime",    "Green",  "Mint",
    "Cyan",  "Turquoise", "Blue", "Plum",         "Violet",      "Purple", "Magenta", "Fuchsia"};

constexpr std::array<QRgb, 16> palette{0xFB413E, 0xFA7242, 0xF79525, 0xFBD91A, 0xFAFA19, 0xA1FB1A, 0x52FA52, 0x19E5A0,
                                       0x19E5E6, 0x1ACAFA, 0x4D92FB, 0x8270FA, 0xB26CFA, 0xDA5DFA, 0xFA51EB, 0xFB477E};

}  // namespace

QColor ColorList::colorForIndex(int index)
{
    if (index == 0) {
        return QColor(Qt::black);
    }
    if (index >= 1 && index <= static_cast<int>(palette.size())) {
        // Index 1 reads entry 0 and index 16 reads entry 15. The entries carry no alpha, which
        // this QColor constructor ignores, so the colours are opaque.
        return QColor(palette[static_cast<std::size_t>(index - 1)]);
    }
    return index == grey_index ? QColor(128, 128, 128) : QColor(Qt::white);
}

QString ColorList::colorNameForIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(color_names.size())) {
        return QString::fromLatin1(color_names[static_cast<std::size_t>(index)]);
    }
    return index == grey_index ? QStringLiteral("Grey") : QStringLiteral("White");
}

// A negative count gives an empty list.
ColorList::ColorList(int count, QObject* parent) : QAbstractListModel(parent), colors_(std::max(count, 0)) {}

int ColorList::rowCount(const QModelIndex&) const
{
    return static_cast<int>(colors_.size());
}

QVariant ColorList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != ColorItem) {
        return {};
    }
    return colors_.at(index.row());
}

QHash<int, QByteArray> ColorList::roleNames() const
{
    return {{ColorItem, QByteArrayLiteral("colorItem")}};
}

void ColorList::setColor(const QModelIndex& index, const QColor& color)
{
    const int row = index.row();
    if (row < 0 || row >= rowCount() || colors_.at(row) == color) {
        return;
    }
    colors_[row] = color;
    // An empty role list tells views that all roles may have changed.
    emit dataChanged(index, index, {});
}

}  // namespace vq::odr::renderer
