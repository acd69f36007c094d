/*
 * Exercises a list model that wraps each template in an item object and exposes that object
 * through a single role. Tests replace the whole list with setTemplates, passing the active index
 * along, then check the rows, the signal counts and the lifetime of the items. The active index,
 * the highlighted index and the export selection are set through separate calls or arguments, and
 * each is checked for staying silent when it does not change.
 */
#include "viewmodels/midi_templates/midi_template_list_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace vq::odr::renderer {
namespace {

// Builds templates that differ from a default one by name alone; emplace_back returns the new
// element, so the name is written in place.
std::vector<midi_mappings::midi_template> templates_named(std::initializer_list<const char*> names)
{
    std::vector<midi_mappings::midi_template> templates;
    for (const char* name : names) {
        templates.emplace_back().template_name = name;
    }
    return templates;
}

class TemplateList : public ::testing::Test {
protected:
    QVariant at(int row, int role = MidiTemplateListModel::templateRole) const
    {
        // A row past the end makes index() return an invalid index, and the tests expect an
        // invalid QVariant for it.
        return list.data(list.index(row, 0), role);
    }

    testing::qt_application app;
    MidiTemplateListModel list;
};

TEST_F(TemplateList, EmptyListAnswersNothing)
{
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.numberOfMidiTemplates(), 0);
    EXPECT_TRUE(list.selectedTemplateName().isNull());
    EXPECT_FALSE(at(0).isValid());
    EXPECT_EQ(list.activeIndex(), -1);
    // 256 is Qt::UserRole, the first role number Qt leaves to applications.
    EXPECT_EQ(list.roleNames(), (QHash<int, QByteArray>{{256, "midiTemplate"}}));
}

TEST_F(TemplateList, RowsHoldTheirItemForTheTemplateRoleOnly)
{
    list.setTemplates(templates_named({"Default", "Synth"}), 0);
    EXPECT_EQ(list.numberOfMidiTemplates(), 2);
    auto* second = at(1).value<MidiTemplateItem*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Synth");
    EXPECT_FALSE(second->selected());
    EXPECT_FALSE(at(1, Qt::DisplayRole).isValid());
    EXPECT_FALSE(at(2).isValid());
    EXPECT_EQ(list.selectedTemplateName(), "Default");
}

TEST_F(TemplateList, OneResetPerListAndActiveChangeOnlyWhenItMoves)
{
    // Active index 1 is set before the spies exist, so the next call with 1 counts as no move.
    list.setTemplates(templates_named({"A", "B"}), 1);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy active(&list, &MidiTemplateListModel::activeTemplateChanged);
    QSignalSpy name(&list, &MidiTemplateListModel::selectedTemplateNameChanged);
    QSignalSpy data(&list, &MidiTemplateListModel::dataChanged);

    list.setTemplates(templates_named({"A", "B", "C"}), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(active.count(), 0);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(data.count(), 1);

    // The model's own templates go back in with no active row. An equal list still resets, the
    // move from 1 to -1 is announced once, and all three rows must survive. Spy counts are
    // cumulative, hence 2 resets.
    list.setTemplates(list.templates(), -1);
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(list.activeIndex(), -1);
    EXPECT_EQ(list.numberOfMidiTemplates(), 3);
}

TEST_F(TemplateList, ItemsAreReusedAndOnlyRenamedOnesAnnounce)
{
    list.setTemplates(templates_named({"A", "B", "C", "D", "E"}), 0);
    // QPointer turns null when its object is destroyed, which lets the test see which items
    // outlive the shorter list.
    std::vector<QPointer<MidiTemplateItem>> items;
    for (int row = 0; row < 5; ++row) {
        items.emplace_back(list.item(row));
    }
    QSignalSpy first(items[0].data(), &MidiTemplateItem::dataChanged);
    QSignalSpy third(items[2].data(), &MidiTemplateItem::dataChanged);

    // Five rows shrink to three: items 0 to 2 stay the same objects, and just the renamed one of
    // the two watched items signals.
    list.setTemplates(templates_named({"A", "B", "Renamed"}), 0);
    EXPECT_EQ(list.item(0), items[0]);
    EXPECT_EQ(list.item(2), items[2]);
    EXPECT_EQ(items[2]->name(), "Renamed");
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(third.count(), 1);
    // Dropped items are deleted later through the event loop, so item 4 is still alive here and
    // goes null once the deferred deletes have run.
    EXPECT_NE(items[4], nullptr);
    testing::qt_application::run_deferred_deletes();
    EXPECT_EQ(items[3], nullptr);
    EXPECT_EQ(items[4], nullptr);
    EXPECT_NE(items[2], nullptr);
}

TEST_F(TemplateList, ExportSelectionTicksItemsOnlyWhenTheSetChanges)
{
    list.setTemplates(templates_named({"A", "B"}), 0);
    QSignalSpy data(&list, &MidiTemplateListModel::dataChanged);
    list.setExportSelection({1});
    EXPECT_FALSE(list.item(0)->selected());
    EXPECT_TRUE(list.item(1)->selected());
    EXPECT_EQ(data.count(), 1);

    list.setTemplates(templates_named({"A", "B", "C"}), 0);
    // Discards the signals caused by setTemplates, so the count below belongs to the repeated
    // selection {1}.
    data.clear();
    list.setExportSelection({1});
    EXPECT_EQ(data.count(), 0);
    EXPECT_FALSE(list.item(2)->selected());

    // Three ticks flip, yet the model is expected to send one dataChanged.
    list.setExportSelection({0, 2});
    EXPECT_TRUE(list.item(0)->selected());
    EXPECT_FALSE(list.item(1)->selected());
    EXPECT_TRUE(list.item(2)->selected());
    EXPECT_EQ(data.count(), 1);
}

TEST_F(TemplateList, HighlightPastTheListGivesAnEmptyName)
{
    list.setTemplates(templates_named({"A", "B", "C"}), 0);
    QSignalSpy selected(&list, &MidiTemplateListModel::selectedIndexChanged);
    QSignalSpy name(&list, &MidiTemplateListModel::selectedTemplateNameChanged);
    list.setSelectedIndex(2);
    // The repeated index must add no signal, which keeps both counts at 1.
    list.setSelectedIndex(2);
    EXPECT_EQ(list.selectedTemplateName(), "C");
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(name.count(), 1);
    list.setSelectedIndex(7);
    EXPECT_TRUE(list.selectedTemplateName().isEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer
