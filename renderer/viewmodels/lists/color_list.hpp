#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A fixed number of colours that QML draws item by item (the black and the
// white keys of the keyzones page). Entries start as invalid colours until
// the owner sets them; QML cannot change them. GUI thread.
namespace vq::odr::renderer {

class ColorList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    // The one role has number 0, the same as Qt's display role.
    enum Roles { ColorItem = 0 };
    Q_ENUM(Roles)

    explicit ColorList(int count, QObject* parent = nullptr);

    // The display name of an LED colour code or palette index ("Black" 0 to
    // "Fuchsia" 16, "Grey" 30); any other number is "White".
    static QString colorNameForIndex(int index);
    // The colour of an LED colour code or palette index: black for 0, the
    // palette for 1 to 16, grey for 30 and white for every other number.
    static QColor colorForIndex(int index);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Announces the one row when its colour really changed; a row outside
    // the list is ignored.
    void setColor(const QModelIndex& index, const QColor& color);

private:
    QList<QColor> colors_;
};

}  // namespace vq::odr::renderer
