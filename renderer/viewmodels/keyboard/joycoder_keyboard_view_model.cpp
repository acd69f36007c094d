/*
 * Serves the keyboard's cells as a flat list with two roles, answered on request from the cell
 * vector and the focus index. setKeys replaces the cells under a model reset, while setFocus
 * touches at most two rows, so views need not rebuild on a focus move. The focus is not checked
 * against the cells and may be set before they arrive.
 */
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"

#include <QChar>

namespace vq::odr::renderer {

JoycoderKeyboardViewModel::JoycoderKeyboardViewModel(QObject* parent) : QAbstractListModel(parent) {}

int JoycoderKeyboardViewModel::rowCount(const QModelIndex& /*parent*/) const
{
    return static_cast<int>(cells_.size());
}

QVariant JoycoderKeyboardViewModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    if (role == Character) {
        // A QChar holds one UTF-16 unit, so only the low 16 bits are kept; U+00A7 passes
        // unchanged.
        return QVariant::fromValue(QChar(static_cast<char16_t>(cells_[static_cast<std::size_t>(row)] & 0xFFFFU)));
    }
    return QVariant(row == focus_);
}

QHash<int, QByteArray> JoycoderKeyboardViewModel::roleNames() const
{
    return {{Character, QByteArrayLiteral("character")}, {Focus, QByteArrayLiteral("focus")}};
}

void JoycoderKeyboardViewModel::setKeys(std::vector<char32_t> cells, int columns)
{
    beginResetModel();
    cells_ = std::move(cells);
    columns_ = columns;
    endResetModel();
}

void JoycoderKeyboardViewModel::setFocus(int index)
{
    if (index == focus_) {
        return;
    }
    const int old = focus_;
    focus_ = index;
    // The new focus is already stored here, so a view that re-reads the old row gets false.
    announceFocus(old);
    announceFocus(index);
}

void JoycoderKeyboardViewModel::announceFocus(int row)
{
    // A row outside the cells (before they arrive) has nothing to announce.
    const QModelIndex cell = index(row, 0);
    if (cell.isValid()) {
        emit dataChanged(cell, cell, {Focus});
    }
}

}  // namespace vq::odr::renderer
