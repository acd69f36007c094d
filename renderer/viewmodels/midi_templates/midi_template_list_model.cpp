/*
 * Keeps one item object per template, so views can hold on to the items while names and ticks
 * change. setTemplates matches the items to the templates by row within a model reset, and the
 * highlight, the active row and the export ticks are set separately by row number.
 */
#include "viewmodels/midi_templates/midi_template_list_model.hpp"

#include "viewmodels/utf8_text.hpp"

namespace vq::odr::renderer {

void MidiTemplateItem::setName(const midi_mappings::midi_template& midiTemplate)
{
    QString name = from_utf8(midiTemplate.template_name);
    if (name != name_) {
        name_ = std::move(name);
        emit dataChanged();
    }
}

void MidiTemplateItem::setSelected(bool selected)
{
    if (selected != selected_) {
        selected_ = selected;
        emit dataChanged();
    }
}

int MidiTemplateListModel::rowCount(const QModelIndex& /*parent*/) const
{
    return static_cast<int>(items_.size());
}

QVariant MidiTemplateListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() < 0 || role != templateRole) {
        return {};
    }
    MidiTemplateItem* row = item(index.row());
    return row ? QVariant::fromValue(row) : QVariant();
}

QHash<int, QByteArray> MidiTemplateListModel::roleNames() const
{
    return {{templateRole, QByteArrayLiteral("midiTemplate")}};
}

MidiTemplateItem* MidiTemplateListModel::item(int row) const
{
    return row >= 0 && row < items_.size() ? items_[row] : nullptr;
}

QString MidiTemplateListModel::selectedTemplateName() const
{
    const MidiTemplateItem* selected = item(selectedIndex_);
    return selected ? selected->name() : QString();
}

void MidiTemplateListModel::setTemplates(const std::vector<midi_mappings::midi_template>& templates, int activeIndex)
{
    beginResetModel();
    // templates() hands out a reference to this very vector, so a caller may pass the list back;
    // copying it onto itself is skipped.
    if (&templates != &templates_) {
        templates_ = templates;
    }
    syncItems();
    endResetModel();
    if (activeIndex != activeIndex_) {
        activeIndex_ = activeIndex;
        emit activeTemplateChanged();
    }
    // Sent even when selectedIndex_ is unchanged, because the highlighted row may now hold another
    // template.
    emit selectedTemplateNameChanged();
}

void MidiTemplateListModel::syncItems()
{
    const auto count = static_cast<qsizetype>(templates_.size());
    // Going from five templates to three, items 3 and 4 are released through the event loop, as a
    // view may still be using them. Growing again, resize fills the new slots with null and the
    // loop below creates their items.
    for (qsizetype i = count; i < items_.size(); ++i) {
        items_[i]->deleteLater();
    }
    items_.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (!items_[i]) {
            items_[i] = new MidiTemplateItem(this);
        }
        items_[i]->setName(templates_[static_cast<std::size_t>(i)]);
    }
    emit dataChanged();
}

void MidiTemplateListModel::setSelectedIndex(int index)
{
    // The index is stored without a range check; item() turns one outside the list into an empty
    // name.
    if (index != selectedIndex_) {
        selectedIndex_ = index;
        emit selectedIndexChanged();
        emit selectedTemplateNameChanged();
    }
}

void MidiTemplateListModel::setExportSelection(const std::set<int>& selection)
{
    if (selection == exportSelection_) {
        return;
    }
    exportSelection_ = selection;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        items_[i]->setSelected(exportSelection_.contains(static_cast<int>(i)));
    }
    emit dataChanged();
}

}  // namespace vq::odr::renderer
