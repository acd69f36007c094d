/*
 * Runs the whole Fluxplay page against its inputs: device records, host availability, host engine
 * state and the view state bytes. The page holds an on-board and an external pair of engines, and
 * the pair that is shown decides whose focus, encoder row and shortcut buttons appear. The tests
 * feed one input after another into the same model and read the outcome from the two button rows,
 * the encoder row and the signal counts. The order matters, since a focus that is ignored under
 * one pair counts under the other.
 */
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

class FluxplayPage : public ::testing::Test {
protected:
    ButtonViewModel& defaultRow() const { return *page().defaultState(); }
    ButtonViewModel& shiftRow() const { return *page().shiftState(); }
    // Looked up anew at every call. The cast yields null for another type, so these helpers need
    // buttonRowModel() to be a PageButtonViewModel.
    PageButtonViewModel& page() const { return *qobject_cast<PageButtonViewModel*>(model.buttonRowModel()); }

    void showExternal(bool available = true)
    {
        models::global_play_assist_data data;
        data.active_focus = models::play_assist_focus::external;
        if (available) {
            data.host_model = std::make_shared<models::fluxplay_model>();
        }
        model.setExternalAvailable(data);
    }

    // Declared before the model: members are built in order and destroyed in reverse, so the
    // application is there for the model's whole life.
    testing::qt_application app;
    FluxplayModel model;
};

TEST_F(FluxplayPage, ANewPageShowsTheOnBoardArpeggiatorWithItsShortcuts)
{
    EXPECT_TRUE(model.onBoardSelected());
    EXPECT_EQ(model.focus(), FluxplayModel::Arp);
    EXPECT_EQ(model.arpEngine(), &model.onBoardArp());
    EXPECT_EQ(model.scaleEngine(), &model.onBoardScale());
    EXPECT_EQ(model.erpRowModel(), model.onBoardArp().engine()->row(0));
    EXPECT_EQ(model.dialog(), nullptr);
    EXPECT_EQ(model.screenModel(), nullptr);

    EXPECT_EQ(defaultRow().button(0)->text(), "Scale");
    EXPECT_EQ(defaultRow().button(0)->buttonType(), 1);
    EXPECT_TRUE(defaultRow().button(1)->checked());
    EXPECT_FALSE(defaultRow().button(0)->checked());
    EXPECT_EQ(defaultRow().button(2)->text(), "Hold");
    EXPECT_EQ(defaultRow().button(3)->text(), "Gate Reset");
    EXPECT_FALSE(defaultRow().button(3)->checkable());
    for (int i = 0; i < ArpModel::shortcut_count; ++i) {
        // The row shows the engine's own button objects, not copies, so a text or checked state
        // set by the engine appears here directly.
        EXPECT_EQ(defaultRow().button(4 + i), model.onBoardArp().engine()->shortcutButton(i));
        EXPECT_TRUE(defaultRow().button(4 + i)->visible());
    }
    EXPECT_EQ(defaultRow().button(4)->text(), "1/8");

    EXPECT_TRUE(shiftRow().button(0)->indicatorHighlighted());
    EXPECT_EQ(shiftRow().button(3)->text(), "Reset Arp");
    EXPECT_TRUE(shiftRow().button(3)->visible());
    EXPECT_EQ(shiftRow().button(6)->text(), "Keyboard");
    EXPECT_TRUE(shiftRow().button(6)->checked());
    EXPECT_EQ(shiftRow().button(7)->text(), "Plug-In");
    EXPECT_FALSE(shiftRow().button(7)->checked());
    EXPECT_FALSE(shiftRow().button(7)->enabled());
}

TEST_F(FluxplayPage, FocusBytesOnlyFromTheShownPairPageBytesAlways)
{
    models::fluxplay_engine_model_data data;
    data.arpeggiator_model.mode = models::arpeggiator_mode::arpeggiator;
    data.arpeggiator_model.page = 1;
    data.fluxplay_focus = models::fluxplay_focus_kind::scale;
    model.setModelData(data);
    EXPECT_EQ(model.focus(), FluxplayModel::Scale);
    EXPECT_EQ(model.onBoardArp().engine()->page(), 1);
    EXPECT_EQ(model.erpRowModel(), model.onBoardScale().scaleMode()->scaleRowModel());

    // Ignored while the on-board pair is shown, but the page is taken.
    model.setViewState(0x0100);
    // 0x0100 carries the page in its upper byte, 1, and the focus in its lower, where 0 is Arp.
    EXPECT_EQ(model.focus(), FluxplayModel::Scale);
    EXPECT_EQ(model.externalArp().engine()->page(), 1);

    showExternal();
    model.setViewState(0x0000);
    EXPECT_EQ(model.focus(), FluxplayModel::Arp);
    EXPECT_EQ(model.externalArp().engine()->page(), 0);
    data.fluxplay_focus = models::fluxplay_focus_kind::scale;
    data.arpeggiator_model.page = 0;
    model.setModelData(data);
    // With the external pair shown the roles are reversed: the record's scale focus is ignored,
    // and its page 0 still reaches the on-board arpeggiator.
    EXPECT_EQ(model.focus(), FluxplayModel::Arp);
    EXPECT_EQ(model.onBoardArp().engine()->page(), 0);
}

TEST_F(FluxplayPage, SwitchingTheEngineSourceSwapsEnginesShortcutsAndRelay)
{
    QSignalSpy selected(&model, &FluxplayModel::onBoardSelectedChanged);
    QSignalSpy focus(&model, &FluxplayModel::focusChanged);
    QSignalSpy row(&model, &AbstractPageViewModel::erpRowModelChanged);

    showExternal();
    EXPECT_EQ(selected.count(), 1);
    // focus() is Arp before and after; the signal comes with the change of pair. The encoder row
    // is announced twice in one switch.
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(row.count(), 2);
    EXPECT_EQ(model.arpEngine(), &model.externalArp());
    EXPECT_EQ(model.scaleEngine(), &model.externalScale());
    EXPECT_EQ(model.erpRowModel(), model.externalArp().engine()->row(0));
    // Had the swap queued the replaced shortcut buttons for deletion, they would go now, so the
    // checks after this see whether the on-board ones survive for a switch back.
    testing::qt_application::run_deferred_deletes();
    for (int i = 0; i < ArpModel::shortcut_count; ++i) {
        EXPECT_EQ(defaultRow().button(4 + i), model.externalArp().engine()->shortcutButton(i));
        EXPECT_NE(model.onBoardArp().engine()->shortcutButton(i), nullptr);
    }
    EXPECT_FALSE(shiftRow().button(3)->visible());
    EXPECT_TRUE(shiftRow().button(7)->checked());
    EXPECT_TRUE(shiftRow().button(7)->enabled());
    EXPECT_FALSE(shiftRow().button(6)->checked());

    // Only the shown arpeggiator's page changes are relayed.
    row.clear();
    model.onBoardArp().engine()->setPage(1);
    EXPECT_EQ(row.count(), 0);
    model.externalArp().engine()->setPage(1);
    EXPECT_EQ(row.count(), 1);
}

TEST_F(FluxplayPage, ScaleFocusShowsOnlyTheEngineButtonsAndRelaysNoArpeggiatorPage)
{
    models::fluxplay_engine_model_data data;
    data.fluxplay_focus = models::fluxplay_focus_kind::scale;
    model.setModelData(data);
    EXPECT_TRUE(defaultRow().button(0)->checked());
    EXPECT_FALSE(defaultRow().button(1)->checked());
    EXPECT_EQ(shiftRow().button(3)->text(), "Reset Scale");
    for (int button = 2; button < ButtonViewModel::single_count; ++button) {
        EXPECT_FALSE(defaultRow().button(button)->visible()) << button;
    }
    QSignalSpy row(&model, &AbstractPageViewModel::erpRowModelChanged);
    // This arpeggiator belongs to the shown pair, yet the encoder row on the page is the scale's,
    // so its page change is not passed on.
    model.onBoardArp().engine()->setPage(1);
    EXPECT_EQ(row.count(), 0);
}

TEST_F(FluxplayPage, EnabledFlagsHoldAndIndicators)
{
    QSignalSpy onBoard(&model, &FluxplayModel::onBoardEnabledChanged);
    models::fluxplay_engine_model_data data;
    data.arpeggiator_model.enabled = true;
    data.arpeggiator_model.hold = true;
    model.setModelData(data);
    // One enabled engine of the pair is enough; the scale engine is still off.
    EXPECT_TRUE(model.onBoardEnabled());
    EXPECT_EQ(onBoard.count(), 1);
    EXPECT_TRUE(defaultRow().button(1)->indicatorEnabled());
    EXPECT_FALSE(defaultRow().button(0)->indicatorEnabled());
    EXPECT_TRUE(defaultRow().button(2)->checked());

    QSignalSpy external(&model, &FluxplayModel::externalEnabledChanged);
    models::fluxplay_engine_state state;
    state.scale_engine.enabled = true;
    // The host's state is taken while the on-board pair is shown, and sending it again unchanged
    // announces nothing.
    model.setEngineState(state);
    EXPECT_TRUE(model.externalEnabled());
    EXPECT_EQ(external.count(), 1);
    model.setEngineState(state);
    EXPECT_EQ(external.count(), 1);
}

}  // namespace
}  // namespace vq::odr::renderer
