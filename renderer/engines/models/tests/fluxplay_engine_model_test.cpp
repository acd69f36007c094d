/*
 * Tests the engine model's defaults, its observer list and the choice of the current arpeggiator
 * set. Most tests register observers that write to a shared log, so the log's length and order
 * show who was told and when. Changes are made through data(), which tells nobody until a notify
 * method is called.
 */
#include "engines/models/fluxplay_engine_model.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace vq::odr::models {
namespace {

// Records which operation reached it; only model_changed is its own.
class only_model_changed : public fluxplay_engine_model::observer {
public:
    explicit only_model_changed(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void model_changed(const fluxplay_engine_model_data& data) override
    {
        // The entry carries a value from the data as well as the name, which shows that the
        // observer was handed the model's current record.
        log_.push_back(name_ + (data.scale_model.enabled ? " scale on" : " scale off"));
    }

private:
    // Held by reference, so the test's log has to outlive each notification.
    std::vector<std::string>& log_;
    std::string name_;
};

// Fails in model_changed, which the part notifications also reach through their default versions.
class throwing_observer : public fluxplay_engine_model::observer {
public:
    void model_changed(const fluxplay_engine_model_data&) override { throw std::runtime_error("observer failed"); }
};

TEST(FluxplayEngineModel, DefaultsAreThoseOfTheSettingsTables)
{
    const fluxplay_engine_model model;
    const auto& data = model.data();
    EXPECT_EQ(data.scale_model.mapping_mode, mapping_mode::mapped);
    EXPECT_EQ(data.scale_model.scale.index(), 0U);
    EXPECT_EQ(data.arpeggiator_model.mode, arpeggiator_mode::note_repeat);
    const std::vector<arpeggiator_rate> rates{arpeggiator_rate::eighth, arpeggiator_rate::sixteenth,
                                              arpeggiator_rate::sixteenth_triplet, arpeggiator_rate::thirtysecond};
    for (std::size_t i = 0; i < rates.size(); ++i) {
        EXPECT_EQ(data.arpeggiator_model.shortcuts[i].rate, rates[i]) << i;
        // Shows that shortcut_with_rate changes the rate and leaves the other defaults in place.
        EXPECT_EQ(data.arpeggiator_model.shortcuts[i].max_key, 127) << i;
    }
    EXPECT_EQ(data.midi_configuration.tempo, 120.0F);
    EXPECT_EQ(data.fluxplay_focus, fluxplay_focus_kind::arpeggiator);
}

TEST(FluxplayEngineModel, PartNotificationsReachModelChangedInRegistrationOrder)
{
    fluxplay_engine_model model;
    std::vector<std::string> log;
    model.add_observer(std::make_shared<only_model_changed>(log, "a"));
    model.add_observer(std::make_shared<only_model_changed>(log, "b"));
    model.data().scale_model.enabled = true;

    model.notify_scale_changed();
    model.notify_arpeggiator_changed();
    model.notify_midi_configuration_changed();
    model.notify_focus_changed();
    model.notify_model_changed();
    // Five notifications to two observers make ten entries, in pairs of a before b.
    EXPECT_EQ(log.size(), 10U);
    for (std::size_t i = 0; i < log.size(); i += 2) {
        EXPECT_EQ(log[i], "a scale on");
        EXPECT_EQ(log[i + 1], "b scale on");
    }
}

TEST(FluxplayEngineModel, DuplicatesAreIgnoredAndRemovalRemovesTheObserver)
{
    fluxplay_engine_model model;
    std::vector<std::string> log;
    const auto a = std::make_shared<only_model_changed>(log, "a");
    model.add_observer(a);
    model.add_observer(a);
    model.notify_model_changed();
    // One entry after two additions: the second was ignored.
    EXPECT_EQ(log, std::vector<std::string>{"a scale off"});

    model.remove_observer(a);
    model.notify_model_changed();
    EXPECT_EQ(log.size(), 1U);
    // Only the local pointer is left, so the model has given up its share of the observer.
    EXPECT_EQ(a.use_count(), 1);
}

TEST(FluxplayEngineModel, AnObserverPastTheFullListThrowsAndLeavesTheOthers)
{
    fluxplay_engine_model model;
    std::vector<std::string> log;
    // Each pass adds a new object, because repeats of one observer would be ignored and never fill
    // the list.
    for (std::size_t i = 0; i < fluxplay_engine_model::max_observers; ++i) {
        model.add_observer(std::make_shared<only_model_changed>(log, std::to_string(i)));
    }
    const auto oneTooMany = std::make_shared<only_model_changed>(log, "past the list");
    EXPECT_THROW(model.add_observer(oneTooMany), std::bad_alloc);
    // The failed addition must not keep a share of the observer.
    EXPECT_EQ(oneTooMany.use_count(), 1);
    model.notify_model_changed();
    EXPECT_EQ(log.size(), fluxplay_engine_model::max_observers);
}

TEST(FluxplayEngineModel, AThrowingObserverStopsTheNotification)
{
    fluxplay_engine_model model;
    std::vector<std::string> log;
    model.add_observer(std::make_shared<only_model_changed>(log, "before"));
    model.add_observer(std::make_shared<throwing_observer>());
    model.add_observer(std::make_shared<only_model_changed>(log, "after"));
    // The exception starts in model_changed, passes through the default scale_changed and leaves
    // the notify call. The observer added last therefore logs nothing.
    EXPECT_THROW(model.notify_scale_changed(), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"before scale off"});
}

TEST(FluxplayEngineModel, CurrentShortcutSettingsFollowTheSelectedSet)
{
    arpeggiator_model_data arpeggiator;
    arpeggiator.current_shortcut = 2;
    // Writes through the returned reference into shortcuts[2], as the check after the next
    // selection confirms.
    arpeggiator.current_shortcut_settings().gate = 0.5F;
    EXPECT_TRUE(arpeggiator.is_current_shortcut(2));
    EXPECT_FALSE(arpeggiator.is_current_shortcut(0));

    arpeggiator.current_shortcut = 1;
    EXPECT_EQ(arpeggiator.current_shortcut_settings().gate, 1.0F);
    EXPECT_EQ(arpeggiator.shortcuts[2].gate, 0.5F);

    // A damaged settings file: never past the four sets.
    arpeggiator.current_shortcut = 7;
    // Addresses are compared to show that the stored set itself is returned and not an equal copy.
    EXPECT_EQ(&arpeggiator.current_shortcut_settings(), &arpeggiator.shortcuts[0]);
}

}  // namespace
}  // namespace vq::odr::models
