/*
 * Checks how a channel's table of held notes stamps keys in order of arrival, restarts the stamps
 * once the channel is empty, and keeps that order over long use. The last test covers the set of
 * tables for all channels.
 */
#include "engines/arpeggiator/channel_note_table.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(ChannelNoteTable, StampsCountArrivalsAndRestartWhenTheChannelEmpties)
{
    channel_note_table table;
    table.add(64, 1000);
    table.add(60, 2000);
    EXPECT_EQ(table.order_stamp(64), 0);
    EXPECT_EQ(table.order_stamp(60), 1);
    EXPECT_EQ(table.order_stamp(61), channel_note_table::not_held);

    // Note 60 is still held, so the count goes on: 67 gets stamp 2, not the 0 that 64 gave up.
    table.release(64);
    EXPECT_FALSE(table.is_held(64));
    EXPECT_EQ(table.note(64).velocity, 1000) << "the velocity stays after the release";
    table.add(67, 3000);
    EXPECT_EQ(table.order_stamp(67), 2);

    table.release(60);
    table.release(67);
    EXPECT_TRUE(table.empty());
    table.add(72, 10);
    EXPECT_EQ(table.order_stamp(72), 0);
}

TEST(ChannelNoteTable, ReleasingANoteNotHeldChangesNothing)
{
    channel_note_table table;
    table.add(60, 1);
    // A blind decrement here would give size 0 with 60 still held.
    table.release(61);
    EXPECT_EQ(table.size(), 1U);
}

TEST(ChannelNoteTable, ALongPhraseRenumbersTheHeldNotesBeforeTheSentinelKeepingTheirOrder)
{
    // A key held throughout while another is struck 70,000 times: the stamps
    // never restart by themselves.
    channel_note_table table;
    // The keys arrive from high to low, so the expected order can only come from the stamps, not
    // from the pitches.
    table.add(50, 1);
    table.add(40, 1);
    for (int i = 0; i < 70000; ++i) {
        table.add(60, 1);
        table.release(60);
    }
    table.add(30, 1);
    EXPECT_LT(table.order_stamp(50), table.order_stamp(40));
    EXPECT_LT(table.order_stamp(40), table.order_stamp(30));
    EXPECT_NE(table.order_stamp(30), channel_note_table::not_held);
    EXPECT_EQ(table.size(), 3U);
}

TEST(HeldNoteTables, CountAndClearAllChannels)
{
    held_note_tables tables;
    // Key 60 is held on two channels and counts once for each.
    tables[0].add(60, 1);
    tables[15].add(60, 1);
    tables[15].add(61, 1);
    EXPECT_EQ(tables.size(), 3U);
    tables.clear();
    EXPECT_EQ(tables.size(), 0U);
    EXPECT_EQ(tables[15].order_stamp(61), channel_note_table::not_held);
}

}  // namespace
}  // namespace vq::odr::renderer
