/*
 * Keeps the instance commands in one X-macro list, so that the interface and the classes
 * overriding it cannot drift apart. A class passes a declaration macro as X and gets one
 * declaration for each entry; abstract_device_command_handler does so with VQ_PMX_PURE_COMMAND.
 * The parentheses around the parameters keep their commas from splitting them into further macro
 * arguments. Nothing is included here, so the types must be declared before the list is expanded.
 * An entry adds only an operation: its method also needs a handler in make_device_method_handlers.
 * Each line of the list but the last must end in a backslash.
 */
#pragma once

// The host's commands for one plug-in instance, listed once for every class
// that declares them: X(name, parameters) for each command, the parameters
// in parentheses. The names resolve from any namespace within vq::odr.
// mixer_model_meters carries one pair a track.
#define VQ_PMX_INSTANCE_COMMANDS(X)                                                                                  \
    X(page_set, (client_odr_client_name client, vq::symbol page))                                                    \
    X(instance_set_host_owned_instance_client_state,                                                                 \
      (client_odr_client_name client, odr::pmx::instance::host_owned_instance_client_state_data state))              \
    X(mixer_model_set, (client_odr_client_name client, models::mixer_model_track_data data))                         \
    X(mixer_model_update_track_property, (client_odr_client_name client, int track,                                  \
                                          models::track_info_property property,                                      \
                                          models::track_info_property_value value))                                  \
    X(mixer_model_meters, (client_odr_client_name client, std::span<const models::track_meter> meters))              \
    X(parameter_page_set_model,                                                                                      \
      (client_odr_client_name client, models::parameter_page_viewmodel_data<protocol::device_asset_id> data))        \
    X(parameter_page_set_plugin_data,                                                                                \
      (client_odr_client_name client, models::parameter_page_plugin_data<protocol::device_asset_id> data))           \
    X(parameter_page_model_set_device_owned_viewstate,                                                               \
      (client_odr_client_name client, models::parameter_page_device_owned_viewstate viewstate))                      \
    X(parameter_page_model_set_host_owned_viewstate,                                                                 \
      (client_odr_client_name client, models::parameter_page_host_owned_viewstate viewstate))                        \
    X(parameter_page_model_update_parameter_value,                                                                   \
      (client_odr_client_name client, parameter_id parameter, models::parameter_value value))                        \
    X(browser_set_data, (client_odr_client_name client, models::device_browser_data data))                           \
    X(browser_set_sounds, (client_odr_client_name client, models::device_sound_results sounds))                      \
    X(browser_set_filters, (client_odr_client_name client, models::device_browser_filters filters))                  \
    X(browser_set_filter, (client_odr_client_name client, models::browser_filters_property property,                 \
                           models::device_browser_filter_value filter))                                              \
    X(browser_set_filter_selection, (client_odr_client_name client, models::browser_filters_property property,       \
                                     models::browser_filter_selection selection))                                    \
    X(browser_set_settings, (client_odr_client_name client, models::browser_settings settings))                      \
    X(browser_set_sound_selection, (client_odr_client_name client, std::optional<int> selection))                    \
    X(browser_set_sound_item, (client_odr_client_name client, int index, models::device_sound_item item))            \
    X(plugin_chain_model_set, (client_odr_client_name client, models::plugin_chain_model_data chain))                \
    X(plugin_chain_index_set, (client_odr_client_name client, int index))                                            \
    X(fluxplay_set_data, (client_odr_client_name client, models::fluxplay_engine_state state))                       \
    X(fluxplay_set_device_owned_viewstate,                                                                           \
      (client_odr_client_name client, models::fluxplay_device_owned_viewstate viewstate))                            \
    X(keyglow_set_model, (client_odr_client_name client, odr::pmx::keyglow::keyglow_model_data keyglow))

// The two forms of a command's declaration that the list is expanded with.
#define VQ_PMX_PURE_COMMAND(name, parameters) virtual void name parameters = 0;
// For a class that derives from the interface. The plugin_chain_index_set entry, for example,
// becomes void plugin_chain_index_set(client_odr_client_name client, int index) override; and the
// semicolon is part of the macro, so the entries need no separator. It only declares, so each
// command still needs a definition in that class. With override, the compiler rejects an entry
// that matches no virtual function of the base. The list does not cover
// mixer_model_update_property and parameter_page_model_update_property, which the interface
// declares separately; a class has to declare those by hand.
#define VQ_PMX_OVERRIDE_COMMAND(name, parameters) void name parameters override;
