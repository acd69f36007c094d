#pragma once

#include "models/browser/browser_filters.hpp"
#include "viewmodels/browser/browser_items.hpp"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// One tag column of the browser (types, subtypes or characters): a row a tag
// with its Tag object under the role "tag", and the host's selection of any
// number of rows. Tag objects are reused and never shortened: a shorter list
// keeps the objects past its end for later. GUI thread.
namespace vq::odr::renderer {

class TagModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The reason QML reports ends in a blank, unlike the other types'.
    QML_UNCREATABLE("created from c++ ")
    Q_PROPERTY(int lastSelectedIndex READ lastSelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QStringList selectedNames READ selectedNames WRITE setSelectedNames NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedNameChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    enum TagRole { RoleTag = Qt::UserRole + 1 };
    Q_ENUM(TagRole)

    explicit TagModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The last index the host selected, -1 with none.
    int lastSelectedIndex() const;
    QStringList selectedNames() const { return selectedNames_; }
    // Empty with no tag selected, its name with one, "*" with more.
    QString selectedName() const { return selectedName_; }
    bool enabled() const { return !tags_.empty(); }
    // Null outside the rows.
    Tag* tag(int row) const;

    void setTags(const models::multi_selection_filter<models::tag_item>& tags);
    // Without force the same indices change nothing. Indices outside the
    // rows select nothing but stay in the selection.
    void setSelection(const models::filter_indexes& indexes, bool force);
    void setSelectedNames(const QStringList& names);

signals:
    void enabledChanged();
    void selectionChanged();
    void selectedNameChanged();

private:
    std::vector<models::tag_item> tags_;
    models::filter_indexes selection_;
    QList<Tag*> objects_;
    QStringList selectedNames_;
    QString selectedName_;
};

}  // namespace vq::odr::renderer
