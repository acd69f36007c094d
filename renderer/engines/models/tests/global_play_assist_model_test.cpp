/*
 * Tests how the play-assist focus is derived, chosen and announced. The fixture joins a real
 * engine model, a host model and an observer that records the active focus at each notification,
 * so its list gives both the number of calls and the state they saw. The host model starts
 * detached, and tests attach it when they need it. The last test changes the observer list from
 * inside a notification.
 */
#include "engines/models/global_play_assist_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::models {
namespace {

class counting_observer : public global_play_assist_model::observer {
public:
    void model_changed(const global_play_assist_data& data) override { focuses.push_back(data.active_focus); }
    std::vector<play_assist_focus> focuses;
};

class GlobalPlayAssistModel : public ::testing::Test {
protected:
    // The observer member is declared after the model, but SetUp runs once the whole fixture is
    // built, so it can be registered here.
    void SetUp() override { model.add_observer(observer); }

    // Has to stay above the model, which is initialised from it.
    std::shared_ptr<fluxplay_engine_model> engine = std::make_shared<fluxplay_engine_model>();
    global_play_assist_model model{engine};
    std::shared_ptr<counting_observer> observer = std::make_shared<counting_observer>();
    std::shared_ptr<fluxplay_model> host = std::make_shared<fluxplay_model>();
};

TEST_F(GlobalPlayAssistModel, StartsOnboardWithoutHostModelAndGivesTheEngineModelBack)
{
    EXPECT_EQ(model.data().active_focus, play_assist_focus::onboard);
    EXPECT_EQ(model.data().preferred_focus, play_assist_focus::external);
    EXPECT_FALSE(model.has_host_model());
    EXPECT_FALSE(model.is_host_focused());
    EXPECT_EQ(model.fluxplay_engine_model(), engine);
}

TEST_F(GlobalPlayAssistModel, UpdateFocusFollowsWhichSidePlays)
{
    struct row {
        bool attached;
        bool device_scale;
        bool device_arpeggiator;
        bool host_scale;
        bool host_arpeggiator;
        play_assist_focus preferred;
        play_assist_focus expected;
    };
    using enum play_assist_focus;
    // The first two rows have no host attached and stay onboard although external is preferred.
    // The next two have no engine on, and the last two have one on at each side, so the preference
    // decides. In the four between, one side plays and wins against the opposite preference.
    const std::vector<row> rows{
        {false, false, false, true, true, external, onboard},
        {false, true, false, false, false, external, onboard},
        {true, false, false, false, false, external, external},
        {true, false, false, false, false, onboard, onboard},
        {true, true, false, false, false, external, onboard},
        {true, false, true, false, false, external, onboard},
        {true, false, false, true, false, onboard, external},
        {true, false, false, false, true, onboard, external},
        {true, true, false, false, true, onboard, onboard},
        {true, false, true, true, false, external, external},
    };
    for (const row& r : rows) {
        fluxplay_engine_model_data& data = engine->data();
        data.scale_model.enabled = r.device_scale;
        data.arpeggiator_model.enabled = r.device_arpeggiator;
        host->engine_state().scale_engine.enabled = r.host_scale;
        host->engine_state().arpeggiator_engine.enabled = r.host_arpeggiator;
        model.set_host_fluxplay_model(r.attached ? host : nullptr);
        model.data().preferred_focus = r.preferred;
        // Starts from the opposite focus, so that every row has to produce a change and one
        // notification.
        model.data().active_focus = r.expected == onboard ? external : onboard;
        // Attaching the host above has already notified; only what update_focus sends is to be
        // counted.
        observer->focuses.clear();

        model.update_focus();
        EXPECT_EQ(model.data().active_focus, r.expected);
        EXPECT_EQ(observer->focuses, std::vector<play_assist_focus>{r.expected});
        EXPECT_EQ(model.data().preferred_focus, r.preferred);
        // External focus alone is not enough: a host model must be attached as well.
        EXPECT_EQ(model.is_host_focused(), r.attached && r.expected == external);

        model.update_focus();  // unchanged: no notification
        EXPECT_EQ(observer->focuses.size(), 1U);
    }
}

TEST_F(GlobalPlayAssistModel, SetFocusToTheActiveFocusChangesNothing)
{
    model.data().preferred_focus = play_assist_focus::external;
    // Onboard is active from the start, so this call returns early and the external preference
    // stays.
    model.set_focus(play_assist_focus::onboard);
    EXPECT_EQ(model.data().preferred_focus, play_assist_focus::external);
    EXPECT_TRUE(observer->focuses.empty());

    model.set_focus(play_assist_focus::external);
    EXPECT_EQ(model.data().active_focus, play_assist_focus::external);
    EXPECT_EQ(model.data().preferred_focus, play_assist_focus::external);
    model.set_focus(play_assist_focus::onboard);
    EXPECT_EQ(model.data().preferred_focus, play_assist_focus::onboard);
    // Only the two later calls changed the active focus; the first one added nothing.
    EXPECT_EQ(observer->focuses.size(), 2U);
}

TEST_F(GlobalPlayAssistModel, SetHostModelAlwaysNotifiesAndKeepsTheFocus)
{
    model.set_host_fluxplay_model(host);
    // The same model again still counts as an attachment and notifies a second time.
    model.set_host_fluxplay_model(host);
    EXPECT_EQ(observer->focuses.size(), 2U);
    EXPECT_EQ(model.data().host_model, host);
    EXPECT_EQ(model.data().active_focus, play_assist_focus::onboard);
    model.set_host_fluxplay_model(nullptr);
    EXPECT_FALSE(model.has_host_model());
    EXPECT_EQ(model.data().host_model, nullptr);
}

TEST_F(GlobalPlayAssistModel, DuplicatesAreIgnoredAndRemovalRemovesTheObserver)
{
    model.add_observer(observer);
    model.notify_model_changed();
    // SetUp has already added this observer, so a second entry would show up here as two calls.
    EXPECT_EQ(observer->focuses.size(), 1U);
    model.remove_observer(observer);
    model.notify_model_changed();
    EXPECT_EQ(observer->focuses.size(), 1U);
}

// An observer that lets go of another (and of itself) while it is told, as a
// focus change does.
class removing_observer : public global_play_assist_model::observer {
public:
    void model_changed(const global_play_assist_data& /*data*/) override
    {
        ++told;
        model->remove_observer(other);
        // Removes itself while its own method runs. The copy of the list that notify_model_changed
        // walks still holds a share of it.
        model->remove_observer(self.lock());
    }
    global_play_assist_model* model = nullptr;
    std::shared_ptr<global_play_assist_model::observer> other;
    // Weak, because a shared pointer to itself would keep the object alive for good.
    std::weak_ptr<global_play_assist_model::observer> self;
    int told = 0;
};

TEST_F(GlobalPlayAssistModel, AnObserverRemovingObserversWhileToldLeavesTheRoundWhole)
{
    auto remover = std::make_shared<removing_observer>();
    remover->model = &model;
    remover->other = observer;
    remover->self = remover;
    // Taken out and added again after the remover, so that its removal happens before its turn in
    // the round. In the other order it would have been told already and the test would show
    // nothing.
    model.remove_observer(observer);
    model.add_observer(remover);
    model.add_observer(observer);
    model.notify_model_changed();
    EXPECT_EQ(remover->told, 1);
    // Told although it was removed earlier in the same round, since the round walks the list as it
    // was at the start.
    EXPECT_EQ(observer->focuses.size(), 1U);
    model.notify_model_changed();
    // Both observers were removed in the first round, so the second one reaches nobody and the
    // counts stay at one.
    EXPECT_EQ(remover->told, 1);
    EXPECT_EQ(observer->focuses.size(), 1U);
}

}  // namespace
}  // namespace vq::odr::models
