/*
 * Connects a device_model_updater straight to a recording device and checks which commands come
 * out for which change. Changing a model's data sends nothing by itself; a notify call or a focus
 * change makes the updater look at it and hold it against what was sent before. The page models
 * are mirrored for the focused instance, while client state and key glow do not depend on the
 * focus. No executor is involved, so a command is on record as soon as the call that caused it
 * returns. Tests clear the recorded commands to separate the setup from the change under test.
 */
#include "base/testing/log_capture.hpp"
#include "protocol/device/device.hpp"
#include "protocol/host/testing/framed_pipe.hpp"
#include "protocol/host/testing/recording_device_handler.hpp"
#include "protocol/host_mirror/device_model_updater.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The host's model observers, heard by a device endpoint: what reaches the
// device for each change of the host's models.
namespace vq::odr::protocol::host_model_observers {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tracks have the indexes 0 and 1. Tests below rely on that when they use index 5, or resize
// to three, to name a track the device does not hold.
models::mixer_model_track_data two_tracks()
{
    models::mixer_model_track_data data;
    data.track_infos.resize(2);
    data.track_infos[0].name = "Drums";
    data.track_infos[1].name = "Bass";
    data.track_infos[1].volume = 0.5F;
    data.plugin_preset_name = "Warm";
    return data;
}

// Id 7 is continuous and id 9 a toggle, so a test can change a value within its kind or change the
// kind itself. Id 8 has to stay absent, since a test uses it as an unknown parameter.
models::parameter_page_plugin_data<host_models::file_asset> two_parameters()
{
    models::parameter_page_plugin_data<host_models::file_asset> data;
    data.name = "Synth";
    data.parameters.emplace(parameter_id(7), models::continuous_parameter{{.value = 0.25F, .display_value = "25"}, {}});
    data.parameters.emplace(parameter_id(9), models::toggle_parameter{{.value = true, .display_value = "on"}, {}});
    return data;
}

class mirror : public ::testing::Test {
protected:
    mirror()
    {
        sender->set_message_sender(std::make_unique<pmx::testing::framed_pipe>(pmx::testing::framed_pipe::direct_to(device)));
    }

    // The returned value holds pointers to the same models the updater observes, so changing data
    // through it changes what gets mirrored. That also holds for a const copy, as the pointers are
    // const but not the models.
    instance_models add(const char* name)
    {
        instance_models models;
        updater.add_instance(client_odr_client_name(vq::symbol(name)), {.name = name, .version = "1", .type = instance_type::vst3}, models);
        return models;
    }

    // Must stand above updater, whose initializer uses it; members are built in the order of their
    // declaration.
    std::shared_ptr<host_msgpack_sender> sender = std::make_shared<host_msgpack_sender>();
    pmx::testing::recording_device_handler<pmx::device> device;
    device_model_updater updater{sender};
};

TEST_F(mirror, changes_of_an_unfocused_instance_send_nothing)
{
    const auto models = add("a");
    models.mixer->data() = two_tracks();
    // The notify calls are needed for the test to mean anything: without them nothing would be
    // sent for a focused instance either.
    models.mixer->notify_model_changed();
    models.plugin_chain->data().plugins.resize(1);
    models.plugin_chain->notify_model_changed();
    models.fluxplay->engine_state().arpeggiator_engine.enabled = true;
    models.fluxplay->notify_engine_state_changed();
    models.browser->notify_model_changed();
    models.parameter_page->notify_model_changed();
    EXPECT_THAT(device.commands, IsEmpty());
}

TEST_F(mirror, focus_sends_the_models_in_order_and_the_device_receives_them_unchanged)
{
    const auto models = add("a");
    models.mixer->data() = two_tracks();
    models.plugin_chain->data().plugins.resize(2);
    // Values other than the defaults, so that the comparisons below would notice a field that is
    // not carried to the device.
    models.plugin_chain->data().plugins[1].name = "Reverb";
    models.plugin_chain->data().current_plugin_index = 1;
    models.fluxplay->engine_state().scale_engine.enabled = true;
    models.parameter_page->data().plugin_data = two_parameters();
    // No notify call came before, so focus() alone reads the current data of the models. It sends
    // all seven messages, including those of the browser, which was never touched.
    updater.focus(client_odr_client_name(vq::symbol("a")), false);

    EXPECT_THAT(device.commands,
                ElementsAre("client_instance_fluxplay_set_data", "client_instance_plugin_chain_model_set",
                            "client_instance_mixer_set_track_data", "client_instance_browser_set_data_model",
                            "client_instance_browser_set_settings",
                            "client_instance_parameter_page_model_set_plugin_data",
                            "client_instance_parameter_page_model_set_host_owned_viewstate"));
    EXPECT_EQ(device.mixer, models.mixer->get_data());
    EXPECT_EQ(device.plugin_chain, models.plugin_chain->get_data());
    EXPECT_EQ(device.fluxplay, models.fluxplay->get_engine_state());
    ASSERT_TRUE(device.plugin_data);
    EXPECT_EQ(device.plugin_data->name, "Synth");
    EXPECT_EQ(device.plugin_data->parameters, models.parameter_page->get_data().plugin_data.parameters);

    // Focusing it again changes nothing; a forced focus sends only what changed.
    device.commands.clear();
    updater.focus(client_odr_client_name(vq::symbol("a")), false);
    // Not announced, so the forced focus has to find the difference by itself. The other six
    // messages of a first focus must stay out.
    models.mixer->data().plugin_preset_name = "Cold";
    updater.focus(client_odr_client_name(vq::symbol("a")), true);
    EXPECT_THAT(device.commands, ElementsAre("client_instance_mixer_set_track_data"));
}

TEST_F(mirror, the_focus_moves_the_mirroring_to_the_new_instance)
{
    const auto a = add("a");
    const auto b = add("b");
    updater.focus(client_odr_client_name(vq::symbol("a")), false);
    updater.focus(client_odr_client_name(vq::symbol("b")), false);
    // Both focus calls have sent full sets of models, which would hide the changes that follow.
    device.commands.clear();
    a.mixer->data() = two_tracks();
    a.mixer->notify_model_changed();
    EXPECT_THAT(device.commands, IsEmpty());
    // The same data that sent nothing for a is sent for b, so it is the focus that decides and not
    // the content.
    b.mixer->data() = two_tracks();
    b.mixer->notify_model_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_mixer_set_track_data"));
}

class focused_mirror : public mirror {
protected:
    // The member initializer of models has already run add("a") when this body starts, so the
    // instance exists before it gets the focus. Clearing afterwards leaves a device that holds the
    // default models and an empty command list.
    focused_mirror() { updater.focus(client_odr_client_name(vq::symbol("a")), false); device.commands.clear(); }

    instance_models models = add("a");
};

TEST_F(focused_mirror, a_sound_selection_equal_to_the_last_sent_sends_nothing)
{
    models.browser->data().sounds.items.resize(3);
    models.browser->notify_sounds_changed();
    models.browser->data().sounds.selected_index = 1;
    models.browser->notify_sound_selection_changed();
    // The index is still 1, as just sent, so this call is dropped: four notifications in this test
    // give three commands.
    models.browser->notify_sound_selection_changed();
    models.browser->data().sounds.selected_index = 2;
    models.browser->notify_sound_selection_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_browser_set_sounds",
                                             "client_instance_browser_set_sound_selection",
                                             "client_instance_browser_set_sound_selection"));
    EXPECT_EQ(device.sound_selection, std::optional<int>(2));
}

TEST_F(focused_mirror, a_parameter_value_before_any_plugin_data_sends_the_whole_plugin_data)
{
    models.parameter_page->data().plugin_data = two_parameters();
    // The focus sent plugin data without any parameters, so the device has no parameter 7 that a
    // lone value could update. The updater falls back to the whole plugin data, which brings the
    // value along.
    models.parameter_page->notify_parameter_value_changed(parameter_id(7));
    EXPECT_THAT(device.commands, ElementsAre("client_instance_parameter_page_model_set_plugin_data"));

    device.commands.clear();
    auto& parameters = models.parameter_page->data().plugin_data.parameters;
    std::get<models::continuous_parameter>(parameters.at(parameter_id(7))).parameter_value.value = 0.75F;
    // The value went from 0.25 to 0.75, so a small update is enough now that the device knows the
    // parameter. Of the three calls here only this one sends.
    models.parameter_page->notify_parameter_value_changed(parameter_id(7));
    models.parameter_page->notify_parameter_value_changed(parameter_id(7));  // the device has it already
    models.parameter_page->notify_parameter_value_changed(parameter_id(8));  // no such parameter
    EXPECT_THAT(device.commands, ElementsAre("client_instance_parameter_page_model_update_parameter_value"));
    ASSERT_TRUE(device.parameter_value);
    EXPECT_EQ(std::get<models::continuous_parameter_value>(*device.parameter_value).value, 0.75F);
}

TEST_F(focused_mirror, a_parameter_of_another_kind_than_the_copy_is_sent_but_not_copied)
{
    models.parameter_page->data().plugin_data = two_parameters();
    models.parameter_page->notify_plugin_data_changed();
    models.parameter_page->data().plugin_data.parameters.at(parameter_id(9)) =
        models::discrete_parameter{{.index = 2, .display_value = "two"}, {}, {}};
    vq::testing::log_capture log;
    // The updater's copy still holds a toggle for id 9, and a discrete value cannot be written
    // into it, hence the logged error. As the copy stays as it was, the second call finds the same
    // difference and sends again, which makes two updates.
    models.parameter_page->notify_parameter_value_changed(parameter_id(9));
    models.parameter_page->notify_parameter_value_changed(parameter_id(9));
    EXPECT_TRUE(log.contains("error: Invalid VTS parameter value given to update VTS parameter"));
    EXPECT_EQ(std::count(device.commands.begin(), device.commands.end(),
                         "client_instance_parameter_page_model_update_parameter_value"),
              2);
}

TEST_F(focused_mirror, an_unchanged_chain_is_not_resent_and_a_moved_index_goes_alone)
{
    models.plugin_chain->data().plugins.resize(3);
    // Sends the three plugins together with their index, still the default one. The two calls
    // after it find both unchanged.
    models.plugin_chain->notify_model_changed();
    models.plugin_chain->notify_model_changed();
    models.plugin_chain->notify_current_plugin_index_changed();  // index as sent
    // With the chain itself unchanged, only the index message goes out and the plugins are not
    // sent again.
    models.plugin_chain->data().current_plugin_index = 2;
    models.plugin_chain->notify_current_plugin_index_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_plugin_chain_model_set",
                                             "client_instance_plugin_chain_model_set_current_index"));
}

TEST_F(focused_mirror, mixer_properties_and_meters_follow_the_tracks_the_device_knows)
{
    models.mixer->data() = two_tracks();
    models.mixer->notify_model_changed();
    models.mixer->data().track_infos[1].type = models::track_type::return_bus;
    models.mixer->notify_track_property_changed(1, models::track_info_property::type);
    models.mixer->notify_track_property_changed(5, models::track_info_property::type);  // no such track
    // Both known tracks are covered, so the meters go out as one message. After the resize below
    // there would be three meters for a device that holds two tracks, and nothing is sent.
    models.mixer->data().track_infos[0].meter = {0.5F, 0.25F};
    models.mixer->notify_meters_changed();
    models.mixer->data().track_infos.resize(3);
    models.mixer->notify_meters_changed();  // a track the device does not know yet
    EXPECT_THAT(device.commands,
                ElementsAre("client_instance_mixer_set_track_data", "client_instance_mixer_update_track_property",
                            "client_instance_mixer_set_meters"));
    ASSERT_TRUE(device.track_property);
    // std::get throws if another alternative is held, so this checks the kind of the property as
    // well as its value.
    EXPECT_EQ(std::get<models::track_type>(*device.track_property), models::track_type::return_bus);
}

// Each track's properties and meters go out only when they differ from what
// was sent last for that track, also when sent by another path.
TEST_F(focused_mirror, unchanged_meters_and_track_properties_send_nothing)
{
    models.mixer->data() = two_tracks();
    models.mixer->data().track_infos[0].meter = {0.5F, 0.25F};
    // The meter travels inside the whole track data here. That has to count as sent for the meters
    // and the single properties too, or the loop below would send them again.
    models.mixer->notify_model_changed();
    device.commands.clear();
    // A burst of meters and properties the device holds already.
    for (int repeat = 0; repeat < 20; ++repeat) {
        // Four calls in each of twenty rounds make 80 notifications, and not one may lead to a
        // command.
        models.mixer->notify_meters_changed();
        models.mixer->notify_track_property_changed(0, models::track_info_property::meter);
        models.mixer->notify_track_property_changed(1, models::track_info_property::volume);
        models.mixer->notify_model_changed();
    }
    EXPECT_THAT(device.commands, IsEmpty());

    // A new meter of track 1 goes once, by either path; so does its name.
    models.mixer->data().track_infos[1].meter = {0.75F, 0.75F};
    // Sends the meter as a property of track 1 and has to record it as sent, or the next call
    // would send it again as a meters message.
    models.mixer->notify_track_property_changed(1, models::track_info_property::meter);
    models.mixer->notify_meters_changed();
    models.mixer->data().track_infos[1].name = "Keys";
    models.mixer->notify_track_property_changed(1, models::track_info_property::name);
    models.mixer->notify_track_property_changed(1, models::track_info_property::name);
    // Even the notification for the whole model finds nothing new, because the name was recorded
    // when it went out alone. The meter and the name thus make two commands out of five calls.
    models.mixer->notify_model_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_mixer_update_track_property",
                                             "client_instance_mixer_update_track_property"));
    ASSERT_TRUE(device.track_property);
    EXPECT_EQ(std::get<std::string>(*device.track_property), "Keys");

    // A track the device does not hold yet brings the whole track data.
    device.commands.clear();
    models.mixer->data().track_infos.resize(3);
    models.mixer->data().track_infos[2].name = "Pads";
    // Unlike the meters in the test before, which are held back when a track is unknown to the
    // device, a property change of such a track does lead to a message.
    models.mixer->notify_track_property_changed(2, models::track_info_property::name);
    EXPECT_THAT(device.commands, ElementsAre("client_instance_mixer_set_track_data"));
    EXPECT_EQ(device.mixer, models.mixer->get_data());
}

// The client state and the key glow belong to the instance, not to its
// pages: they go out also while the instance has no focus, and only when
// they differ from what was sent last.
TEST_F(mirror, an_instances_client_state_and_key_glow_go_out_changed_and_without_the_focus)
{
    const auto models = add("a");
    // A reference into the model, so the lines below fill the model itself and the comparison
    // further down is with its current state.
    auto& state = models.client_state->host_owned_state();
    state.current_track_name = "Keys";
    state.tempo = 120.5F;
    state.browser_enabled = true;
    // The transport section is optional; emplace() creates it and returns a reference to the new
    // value, which stays valid as long as the section is not replaced.
    auto& transport = state.transport_section_state.emplace();
    transport.transport = odr::pmx::instance::transport_state::playing;
    transport.metro = odr::pmx::instance::toggle_state::on;
    models.client_state->notify_host_owned_state_changed();
    models.client_state->notify_host_owned_state_changed();

    using odr::pmx::keyglow::key_lights;
    // One note number is negative, so the equality check below also shows that the sign survives
    // the way to the device.
    models.keyglow->data() = key_lights{{midi_support::midi_note_nr(60), led_value(46)},
                                        {midi_support::midi_note_nr(-3), led_value(28)}};
    models.keyglow->notify_model_changed();
    models.keyglow->notify_model_changed();
    EXPECT_THAT(device.commands, ElementsAre("client_instance_set_host_owned_instance_client_state",
                                             "client_instance_keyglow_set"));
    EXPECT_EQ(device.client_state, state);
    EXPECT_EQ(device.keyglow, models.keyglow->get_data());

    // The focus sends the pages only; the device takes the key lights back.
    device.commands.clear();
    updater.focus(client_odr_client_name(vq::symbol("a")), false);
    // The model now holds a value of another type than the key lights. That differs from what was
    // sent last, so the notification has to go out.
    models.keyglow->data() = odr::pmx::keyglow::device_owned_keyglow{};
    models.keyglow->notify_model_changed();
    // The list also holds the pages that the focus sent, so the checks ask for single commands and
    // not for the exact sequence.
    EXPECT_THAT(device.commands, ::testing::Contains("client_instance_keyglow_set"));
    EXPECT_THAT(device.commands, ::testing::Not(::testing::Contains("client_instance_set_host_owned_instance_client_state")));
    EXPECT_EQ(device.keyglow, models.keyglow->get_data());
}

}  // namespace
}  // namespace vq::odr::protocol::host_model_observers
