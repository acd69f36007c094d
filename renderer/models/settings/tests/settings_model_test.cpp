/*
 * Exercises the settings model from two sides: how its observer list holds, orders and reaches
 * observers, and how the label setters change the active template. The observers write into a
 * journal owned by the test, so a test can compare who was called and in which order. A journal
 * entry means that model_changed ran; the derived observers count or record their own notification
 * elsewhere, which shows whether an override replaced the catch-all.
 */
#include "models/settings/settings_model.hpp"

#include <boost/container/throw_exception.hpp>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::pmx::settings;
using vq::odr::midi_mappings::midi_template;
using vq::odr::midi_mappings::midi_template_button;
using vq::odr::midi_mappings::midi_template_knob;
using vq::odr::midi_mappings::midi_template_page;

using journal = std::vector<std::string>;

// Hears only the catch-all, as the settings saver does.
class catch_all_observer : public settings_model::observer {
public:
    // Keeps a reference, so the journal must still exist whenever this observer is notified.
    catch_all_observer(journal& entries, std::string name) : entries_(entries), name_(std::move(name)) {}
    void model_changed(const settings_model_data&) override { entries_.push_back(name_); }

private:
    journal& entries_;
    std::string name_;
};

class brightness_observer : public catch_all_observer {
public:
    using catch_all_observer::catch_all_observer;
    void brightness_changed(const settings_model_data&) override { ++brightness_calls; }
    int brightness_calls = 0;
};

std::string container_allocation_error()
{
    try {
        // Raises the container's own error to take its text, so the test doesn't depend on how
        // Boost words it.
        boost::container::throw_bad_alloc();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(SettingsModelObservers, TenFitTheEleventhIsRefusedWithTheContainersErrorAndOneRemovalMakesRoom)
{
    settings_model model;
    journal entries;
    std::vector<std::shared_ptr<settings_model::observer>> observers;
    for (int i = 0; i < 10; ++i) {
        observers.push_back(std::make_shared<catch_all_observer>(entries, std::to_string(i)));
        model.add_observer(observers.back());
    }
    const auto eleventh = std::make_shared<catch_all_observer>(entries, "10");
    try {
        model.add_observer(eleventh);
        FAIL() << "an eleventh observer was taken";
    } catch (const std::exception& error) {
        EXPECT_EQ(error.what(), container_allocation_error());
    }
    // Only the local pointer is left, so the refused call kept no copy.
    EXPECT_EQ(eleventh.use_count(), 1);
    model.notify_model_changed();
    EXPECT_EQ(entries, (journal{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    model.remove_observer(observers[4]);
    EXPECT_EQ(observers[4].use_count(), 1);
    model.add_observer(eleventh);
    entries.clear();
    model.notify_model_changed();
    // The removal closes the gap and the newcomer goes to the end; it doesn't take the freed fifth
    // place.
    EXPECT_EQ(entries, (journal{"0", "1", "2", "3", "5", "6", "7", "8", "9", "10"}));
}

TEST(SettingsModelObservers, AnObserverAddedTwiceHearsTwiceAndIsRemovedTwice)
{
    settings_model model;
    journal entries;
    const auto twice = std::make_shared<catch_all_observer>(entries, "twice");
    const auto once = std::make_shared<catch_all_observer>(entries, "once");
    model.add_observer(twice);
    model.add_observer(once);
    model.add_observer(twice);
    model.notify_model_changed();
    // Duplicates are kept as entries of their own, at the place where each was added.
    EXPECT_EQ(entries, (journal{"twice", "once", "twice"}));

    model.remove_observer(twice);
    EXPECT_EQ(twice.use_count(), 1);
    entries.clear();
    model.notify_model_changed();
    EXPECT_EQ(entries, (journal{"once"}));
}

TEST(SettingsModelObservers, EverySpecificNotificationReachesAnObserverOfOnlyTheCatchAll)
{
    using notification = void (settings_model::*)() const;
    // The list is kept by hand, so a notification added to the model must be added here to be
    // covered.
    const std::vector<notification> notifications{
        &settings_model::notify_brightness_changed,
        &settings_model::notify_global_led_color_changed,
        &settings_model::notify_midi_templates_changed,
        &settings_model::notify_active_midi_template_changed,
        &settings_model::notify_velocity_curve_changed,
        &settings_model::notify_aftertouch_mode_changed,
        &settings_model::notify_usage_data_tracking_changed,
        &settings_model::notify_accessibility_changed,
        &settings_model::notify_aftertouch_configuration_changed,
        &settings_model::notify_usb_midi_2_changed,
        &settings_model::notify_speak_browser_preset_changed,
    };
    settings_model model;
    journal entries;
    model.add_observer(std::make_shared<catch_all_observer>(entries, "catch-all"));
    for (const notification notify : notifications) {
        (model.*notify)();
    }
    EXPECT_EQ(entries, journal(notifications.size(), "catch-all"));
}

TEST(SettingsModelObservers, AnOverriddenNotificationIsHeardThereOnly)
{
    settings_model model;
    journal entries;
    const auto observer = std::make_shared<brightness_observer>(entries, "catch-all");
    model.add_observer(observer);
    model.notify_brightness_changed();
    EXPECT_EQ(observer->brightness_calls, 1);
    // The base version that forwards to model_changed was replaced, so the journal stays empty.
    EXPECT_TRUE(entries.empty());
}

// The active template "Keys": page 0 has knobs 0 to 6 and button 2 only;
// page 1 has no buttons.
settings_model_data keys_settings()
{
    settings_model_data settings;
    midi_template keys;
    keys.template_name = "Keys";
    midi_template_page first;
    for (std::size_t knob = 0; knob < 7; ++knob) {
        first.knobs[knob] = midi_template_knob{};
    }
    // Creates the page's button set with its controls still unassigned, then fills place 2.
    first.buttons.emplace()[2] = midi_template_button{};
    keys.pages.push_back(first);
    keys.pages.push_back(midi_template_page{});
    // An unnamed template comes first, which puts Keys at index 1; a setter that took the first
    // template instead of the active one would fail.
    settings.midi_templates.push_back(midi_template{});
    settings.midi_templates.push_back(keys);
    settings.active_midi_template = "Keys";
    return settings;
}

class active_template_observer : public catch_all_observer {
public:
    using catch_all_observer::catch_all_observer;
    void active_midi_template_changed(const settings_model_data& settings) override
    {
        // Reads from the settings passed in, so it records what an observer sees during the call:
        // the label must be written before the notification.
        labels.push_back(settings.get_active_midi_template().pages[0].knobs[3]->label);
    }
    std::vector<std::string> labels;
};

TEST(SettingsModelLabels, ALabelOfTheActiveTemplateBecomesTheUsersAndIsAnnounced)
{
    settings_model model(keys_settings());
    journal entries;
    const auto observer = std::make_shared<active_template_observer>(entries, "catch-all");
    model.add_observer(observer);

    model.set_knob_label(0, 3, "Cutoff");
    model.set_button_label(0, 2, "Hold");

    const auto& page = model.get_data().midi_templates[1].pages[0];
    EXPECT_EQ(page.knobs[3]->label, "Cutoff");
    EXPECT_TRUE(page.knobs[3]->custom_label);
    EXPECT_EQ((*page.buttons)[2]->label, "Hold");
    EXPECT_TRUE((*page.buttons)[2]->custom_label);
    // One entry for each setter. The second repeats "Cutoff" because the observer records knob 3
    // also when a button changed.
    EXPECT_EQ(observer->labels, (std::vector<std::string>{"Cutoff", "Cutoff"}));
    EXPECT_TRUE(entries.empty());
}

TEST(SettingsModelLabels, AMissingControlOrTemplateIsAClearErrorAndChangesNothing)
{
    settings_model model(keys_settings());
    journal entries;
    model.add_observer(std::make_shared<catch_all_observer>(entries, "catch-all"));
    // A copy, since get_data returns a reference to the record that the calls below work on.
    const settings_model_data before = model.get_data();

    struct refused_label {
        const char* what;
        std::size_t page;
        std::size_t control;
        bool knob;
    };
    // Knob 8 lies past the places 0 to 7, while knob 7 is a place left empty; both count as
    // missing. Button 1 is empty in an existing set, and page 1 has no set at all.
    for (const refused_label& refused : {
             refused_label{"page past the template", 2, 0, true},
             refused_label{"knob past the page", 0, 8, true},
             refused_label{"unassigned knob", 0, 7, true},
             refused_label{"unassigned button", 0, 1, false},
             refused_label{"page without buttons", 1, 0, false},
         }) {
        try {
            if (refused.knob) {
                model.set_knob_label(refused.page, refused.control, "x");
            } else {
                model.set_button_label(refused.page, refused.control, "x");
            }
            ADD_FAILURE() << refused.what;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("template \"Keys\" has no"), std::string::npos) << error.what();
        }
    }

    // Changing the name through data() notifies nobody, so the journal can still be checked for
    // emptiness at the end.
    model.data().active_midi_template = "Pads";
    try {
        model.set_knob_label(0, 0, "x");
        ADD_FAILURE() << "no active template";
    } catch (const std::bad_optional_access& error) {
        EXPECT_STREQ(error.what(), "settings_model_data: no MIDI template named \"Pads\"");
    }
    // The name is put back because the comparison covers the whole record.
    model.data().active_midi_template = "Keys";
    EXPECT_EQ(model.get_data(), before);
    EXPECT_TRUE(entries.empty());
}

}  // namespace
