#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The on-screen text keyboard as a list for QML: its character cells in
// row-major order and which one has the focus. The cells arrive once; after
// that only the focus moves. GUI thread.
namespace vq::odr::renderer {

class JoycoderKeyboardViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    // The role numbers themselves, not offsets from Qt::UserRole.
    enum Roles { Character = 0, Focus = 1 };
    Q_ENUM(Roles)

    explicit JoycoderKeyboardViewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Every role but Character is answered as Focus.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Resets the model; the focus stays where it is.
    void setKeys(std::vector<char32_t> cells, int columns);
    // Announces the old and then the new focused cell, with the Focus role.
    void setFocus(int index);

    int focus() const { return focus_; }
    int columns() const { return columns_; }

private:
    void announceFocus(int row);

    std::vector<char32_t> cells_;
    int focus_ = 0;
    int columns_ = 0;
};

}  // namespace vq::odr::renderer
