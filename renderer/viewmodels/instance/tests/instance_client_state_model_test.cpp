/*
 * Feeds whole records to the model and checks which signals come out, in which order, and what the
 * getters answer afterwards. The fixture's helper attaches a recorder to each of the eight
 * signals, applies one record and returns the recorded names. The model lives through a whole
 * test, so each record is compared with the one before it and the steps within a test depend on
 * their order.
 */
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using pmx::instance::host_owned_instance_client_state_data;

class InstanceStates : public ::testing::Test {
protected:
    // The model's signals by name, in the order they came.
    std::vector<std::string> signals_of(const host_owned_instance_client_state_data& state)
    {
        std::vector<std::string> order;
        // The inner lambda copies the name pointer, because the parameter ends with the call to
        // record, but refers to the one shared list.
        const auto record = [&](const char* name) { return [&order, name] { order.emplace_back(name); }; };
        // Declared after the list and so destroyed before it, which cuts the connections while the
        // list still exists. Without this context, the recorders of an earlier call would write
        // into a dead vector on the next setState.
        QObject context;
        QObject::connect(&model, &InstanceClientStateModel::trackNumberChanged, &context, record("trackNumber"));
        QObject::connect(&model, &InstanceClientStateModel::trackNameChanged, &context, record("trackName"));
        QObject::connect(&model, &InstanceClientStateModel::presetNameChanged, &context, record("presetName"));
        QObject::connect(&model, &InstanceClientStateModel::statusMessageChanged, &context, record("status"));
        QObject::connect(&model, &InstanceClientStateModel::bpmChanged, &context, record("bpm"));
        QObject::connect(&model, &InstanceClientStateModel::keyswitchChanged, &context, record("keyswitch"));
        QObject::connect(&model, &InstanceClientStateModel::keyswitchHandledChanged, &context, record("handled"));
        QObject::connect(&model, &InstanceClientStateModel::browserAvailableChanged, &context, record("browser"));
        model.setState(state);
        return order;
    }

    // Must stand before the model, so that the application exists for the model's whole life.
    testing::qt_application app;
    InstanceClientStateModel model;
};

using order = std::vector<std::string>;

TEST_F(InstanceStates, AFreshModelShowsNothingAndOffersTheBrowser)
{
    EXPECT_EQ(model.trackNumber(), -1);
    EXPECT_TRUE(model.trackName().isEmpty() && model.bpm().isEmpty() && model.keyswitch().isEmpty());
    EXPECT_TRUE(model.browserAvailable());
    EXPECT_TRUE(model.keyswitchHandled());
}

TEST_F(InstanceStates, ChangedFieldsAreAnnouncedInTheirOrder)
{
    host_owned_instance_client_state_data state;
    // An optional that holds 0 differs from an empty one, so track 0 is announced and reads as 0,
    // not as -1.
    state.current_track_number = 0;
    state.current_preset_name = "Grand";
    state.current_track_name = "Piano";
    state.tempo = 98.5F;
    state.status_message = "Ready";
    // The fresh model already offers the browser, so true keeps "browser" out of the expected
    // signals.
    state.browser_enabled = true;
    EXPECT_EQ(signals_of(state), (order{"trackNumber", "presetName", "trackName", "bpm", "status"}));
    EXPECT_EQ(model.trackNumber(), 0);
    EXPECT_EQ(model.bpm(), "98.50 BPM");
    EXPECT_EQ(model.presetName(), "Grand");

    EXPECT_EQ(signals_of(state), order{});

    // Losing the tempo is a change like any other and leaves the text empty.
    state.tempo.reset();
    state.browser_enabled = false;
    EXPECT_EQ(signals_of(state), (order{"bpm", "browser"}));
    EXPECT_TRUE(model.bpm().isEmpty());
}

TEST_F(InstanceStates, ANewKeySwitchArrivesUnhandled)
{
    host_owned_instance_client_state_data state;
    state.browser_enabled = true;
    state.active_keyswitch = "C1 Legato";
    // The flag was true from the start, so its fall is announced, ahead of the key switch itself.
    EXPECT_EQ(signals_of(state), (order{"handled", "keyswitch"}));
    EXPECT_FALSE(model.keyswitchHandled());

    state.active_keyswitch = "D1 Staccato";
    // The flag is still false from the step before, so only the key switch is announced.
    EXPECT_EQ(signals_of(state), order{"keyswitch"});

    QSignalSpy handled(&model, &InstanceClientStateModel::keyswitchHandledChanged);
    model.setKeyswitchHandled(true);
    model.setKeyswitchHandled(true);
    EXPECT_EQ(handled.count(), 1);
}

TEST_F(InstanceStates, HostTextsAreShownSafely)
{
    host_owned_instance_client_state_data state;
    state.browser_enabled = true;
    // The bytes FF and FE cannot occur in UTF-8, so each turns into one replacement character.
    state.current_track_name = std::string("Lead \xff\xfe");
    // A plain conversion to int would give -1 here, which reads as no track.
    state.current_track_number = 0xFFFFFFFFu;
    model.setState(state);
    EXPECT_EQ(model.trackName(), QString::fromUtf8("Lead \uFFFD\uFFFD"));
    EXPECT_GT(model.trackNumber(), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
