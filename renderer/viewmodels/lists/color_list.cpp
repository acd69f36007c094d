#include "viewmodels/lists/color_list.hpp"

#include <algorithm>

namespace vq::odr::renderer {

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
    emit dataChanged(index, index, {});
}

}  // namespace vq::odr::renderer
