#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <vector>

// The user's MIDI templates as the template browser lists them: one item a
// template with its name and whether it is ticked for export, the
// highlighted row, the row of the template active on the keyboard and the
// highlighted template's name. GUI thread.
namespace vq::odr::renderer {

class MidiTemplateItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY dataChanged FINAL)
    Q_PROPERTY(bool selected READ selected NOTIFY dataChanged FINAL)

public:
    explicit MidiTemplateItem(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return name_; }
    bool selected() const { return selected_; }

    // Signals only when the name differs; the export tick stays.
    void setName(const midi_mappings::midi_template& midiTemplate);
    void setSelected(bool selected);

signals:
    void dataChanged();

private:
    QString name_;
    bool selected_ = false;
};

class MidiTemplateListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int numberOfMidiTemplates READ numberOfMidiTemplates NOTIFY dataChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged FINAL)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeTemplateChanged FINAL)
    Q_PROPERTY(QString selectedTemplateName READ selectedTemplateName NOTIFY selectedTemplateNameChanged FINAL)

public:
    static constexpr int templateRole = Qt::UserRole;

    explicit MidiTemplateListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The row's MidiTemplateItem for the template role; nothing otherwise.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int numberOfMidiTemplates() const { return rowCount(); }
    int selectedIndex() const { return selectedIndex_; }
    // -1 while the active template is not in the list.
    int activeIndex() const { return activeIndex_; }
    // Empty while the highlight is outside the list.
    QString selectedTemplateName() const;
    const std::vector<midi_mappings::midi_template>& templates() const { return templates_; }
    const std::set<int>& exportSelection() const { return exportSelection_; }
    MidiTemplateItem* item(int row) const;

    // One model reset; the items stay and take the new names, surplus ones
    // are deleted later, new ones start unticked.
    void setTemplates(const std::vector<midi_mappings::midi_template>& templates, int activeIndex);
    void setSelectedIndex(int index);
    // Ticks the items in the set; nothing happens while the set is the same.
    void setExportSelection(const std::set<int>& selection);

signals:
    void dataChanged();
    void selectedIndexChanged();
    void activeTemplateChanged() const;
    void selectedTemplateNameChanged() const;

private:
    void syncItems();

    std::vector<midi_mappings::midi_template> templates_;
    QList<MidiTemplateItem*> items_;
    std::set<int> exportSelection_;
    int selectedIndex_ = 0;
    int activeIndex_ = -1;
};

}  // namespace vq::odr::renderer
