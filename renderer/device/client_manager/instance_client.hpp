#pragma once

#include "clients/instance/browser_filter_focus.hpp"
#include "clients/instance/browser_page_input.hpp"
#include "clients/instance/fluxplay_page_event_filter.hpp"
#include "clients/instance/instance_client_action.hpp"
#include "clients/instance/log_burst_limiter.hpp"
#include "clients/instance/parameter_list_edit_state.hpp"
#include "clients/instance/parameter_page_handler.hpp"
#include "clients/instance/touched_erp_tracker.hpp"
#include "clients/instance/view_address_memory.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/client_manager/instance_client_host_observer.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/abstract_device_action_filter.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "device/global_state/focus_clients.hpp"
#include "device/global_state/global_state_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/browser/browser_model.hpp"
#include "models/connection/instance_info.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/key_glow/client_keyglow_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"
#include "models/settings/settings_model.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <memory>
#include <optional>
#include <utility>

// The client of one host plug-in instance: it takes the focus, keeps what
// the agent announced of it and the instance's models, which the agent's
// commands fill. Each command's operation applies its value to the model and
// notifies the model's observer. It decides which of its pages is shown,
// starting with the parameter page, and tells the agent every page change,
// also while another client has the focus. While focused it hands its models
// and its page to the device. Its controls become plug-in actions for the
// agent: the transport and edit buttons also while another client holds the
// focus. Event thread.
namespace vq::odr::renderer::pmx {

// The models of one instance, shared with the observers that show them.
struct instance_models {
    std::shared_ptr<odr::pmx::instance::instance_client_state> state =
        std::make_shared<odr::pmx::instance::instance_client_state>();
    std::shared_ptr<models::mixer_viewmodel> mixer = std::make_shared<models::mixer_viewmodel>();
    std::shared_ptr<models::device_parameter_page_model> parameters =
        std::make_shared<models::device_parameter_page_model>();
    std::shared_ptr<models::device_browser_model> browser = std::make_shared<models::device_browser_model>();
    std::shared_ptr<models::plugin_chain_model> plugin_chain = std::make_shared<models::plugin_chain_model>();
    std::shared_ptr<models::fluxplay_model> fluxplay = std::make_shared<models::fluxplay_model>();
    std::shared_ptr<odr::pmx::client_keyglow_model> keyglow = std::make_shared<odr::pmx::client_keyglow_model>();
    std::shared_ptr<parameter_list_edit_state> list_edit = std::make_shared<parameter_list_edit_state>();
};

// What the client shares with the rest of the device.
struct instance_client_links {
    std::shared_ptr<instance_client_host_observer> host;
    std::shared_ptr<global_state_model> global_state;
    std::shared_ptr<models::global_play_assist_model> play_assist;
    std::shared_ptr<odr::pmx::settings::settings_model> settings;
    std::shared_ptr<abstract_data_tracker> tracker;
    std::shared_ptr<accessibility_hub> accessibility;
};

class instance_client final : public abstract_instance_client {
public:
    using instance_page = odr::pmx::instance::instance_page;

    // Its delegate and action filter come from `factory`.
    instance_client(client_odr_client_name name, instance_info info, pmx_device_specific_delegate_factory& factory,
                    instance_client_links links);
    ~instance_client() override;

    // The focus events aside, the control becomes an action of the instance,
    // which is carried out; the lights follow.
    void handle_client_action(const client_action& action, bool focused) override;
    // The joycoder, the edit buttons and, while the host's transport section
    // is there, the transport buttons are taken whoever holds the focus.
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return true; }
    // Hands the browser, parameter and plug-in chain models to the device,
    // shows the current page and names the selected preset on the preset
    // buttons.
    void focus_acquired() override;
    // Lets go of the touched encoders and gives the preset buttons their
    // plain names back.
    void focus_released() override;
    // The usage event "Focus Changed" with the shown page and the instance.
    bool record_focus_change(const focus_change_record& change) override;
    bool focused() const { return focused_; }

    // Page steps here; plug-in actions go to the agent and then to the
    // shown page's follow-up.
    void perform_client_action(const instance_client_action& action, bool focused);

    // The parameter page always; the browser and Fluxplay pages while the
    // host enables them; the mixer page never, though set_page shows it.
    bool has_page(vq::symbol page) const override;
    // An unknown name is logged and changes nothing.
    void set_page(vq::symbol page) override;
    // Fluxplay while the host disables it is logged and changes nothing;
    // the browser while disabled becomes the parameter page. Fluxplay while
    // the device's own play-assist engines are chosen hands the screen to
    // the play-assist page.
    void perform_page_change(instance_page page);
    instance_page page() const { return models_.state->get_device_owned_state().page; }

    // A changed DAW plug-in identifier drops the old one's mapping and maps
    // the new one to this client. As the active instance it hands the host's
    // tempo (a finite one, within 1 to 999) to the device's engines. Falls
    // back to the parameter page when the shown browser or Fluxplay page is
    // no longer enabled.
    void set_host_owned_state(odr::pmx::instance::host_owned_instance_client_state_data state);
    // Every model command below notifies the model's observer and, while
    // focused, refreshes the lights; the meters do not.
    void set_mixer_data(models::mixer_model_track_data data);
    // One pair a track, from the first track on; pairs past the last track
    // are dropped, tracks past the last pair keep their meters.
    void set_mixer_meters(const models::mixer_meters& meters);
    // The remembered addresses are forgotten; unless the host forces its
    // address, a host offering the vts2 layout moves the page to it and the
    // edit page list to its start.
    void set_parameter_page(models::parameter_page_viewmodel_data<protocol::device_asset_id> data);
    void set_plugin_data(models::parameter_page_plugin_data<protocol::device_asset_id> data);
    // An address of the layout not shown is only remembered unless forced.
    void set_parameter_device_owned_viewstate(models::parameter_page_device_owned_viewstate viewstate);
    // The shown address moves to the other layout when its own goes, and to
    // the vts2 layout when that appears.
    void set_parameter_host_owned_viewstate(models::parameter_page_host_owned_viewstate viewstate);
    // An unknown parameter is logged (at most ten lines a second) and changes
    // nothing; a value of another kind is logged and leaves the value, but
    // the observer is still told. No refresh follows.
    void update_parameter_value(parameter_id parameter, const models::parameter_value& value);
    void set_browser_data(models::device_browser_data data);
    void set_sounds(models::device_sound_results sounds);
    void set_filters(models::device_browser_filters filters);
    // A value that does not fit the filter is logged and dropped.
    void set_filter(models::browser_filters_property property, models::device_browser_filter_value filter);
    void set_filter_selection(models::browser_filters_property property,
                              const models::browser_filter_selection& selection);
    void set_browser_settings(models::browser_settings settings);
    // Also renames and speaks the preset buttons, focused or not.
    void set_sound_selection(std::optional<int> selection);
    // An index outside the sound list is logged and dropped.
    void set_sound_item(int index, models::device_sound_item item);
    // Ends an insertion when the chain grew (or had at most one entry) and
    // records a "Plugin Added to Instance Client" usage event for each new
    // plug-in.
    void set_plugin_chain(models::plugin_chain_model_data chain);
    // The current index again does nothing at all.
    void set_plugin_index(int index);
    // Focused, the Fluxplay page's quantizers follow and the model is handed
    // to the play-assist model again.
    void set_fluxplay_state(models::fluxplay_engine_state state);
    void set_fluxplay_viewstate(models::fluxplay_device_owned_viewstate viewstate);
    // Replaces the key-glow choice whole; the key-glow engine skips pairs
    // whose note it has no light for.
    void set_keyglow(odr::pmx::keyglow::keyglow_model_data keyglow);

    const instance_models& models() const { return models_; }
    const parameter_page_handler& parameter_page() const { return parameter_page_; }
    const touched_erp_tracker& touched_erps() const { return touched_; }
    const fluxplay_page_event_filter& fluxplay_filter() const { return fluxplay_filter_; }
    bool adding_plugin() const { return adding_plugin_; }
    // The device's plug-in page shows this instance's chain.
    bool chain_linked() const { return chain_linked_; }

    // As the active instance: hands its state record to the device again,
    // which shows it and follows its changes, and its Fluxplay model to the
    // play-assist model while the host enables it.
    void take_play_assist() override;
    // A standalone host takes the device's tempo as a plug-in action.
    void set_tempo(float tempo) override;
    // Taking the key lights, it hands its key-glow model to the device, which
    // lights the keys from it; the agent hears each change of the key-light
    // focus as the device-owned state.
    void set_keyglow_owner(bool owner) override;
    // The browser page takes it while focused, the parameter page of a
    // standalone host with Shift held.
    bool wants_joycoder() const override;

    instance_info info;
    // Whether it holds the key lights above the keys.
    bool keyglow_owner = false;

private:
    class play_assist_observer;
    class device_chain_observer;

    const odr::pmx::instance::host_owned_instance_client_state_data& host_state() const
    {
        return models_.state->get_host_owned_state();
    }
    bool is_active_instance() const;
    bool is_standalone_host() const { return info.type == instance_type::standalone; }
    void request_play_assist_focus();
    void attach_fluxplay_model();
    void apply_host_tempo();
    void refresh_parameter_page();
    void refresh_leds_if_focused();
    void name_preset_buttons();
    // The shown address after the host changed its layouts.
    void repair_view_address(bool had_vts2);
    void reset_page_list_offset();
    // Stores a new first page of the edit page list and tells the screen.
    void move_page_list(std::optional<std::uint8_t> offset);
    void record_added_plugins(const models::plugin_chain_model_data& chain);
    // The device's chain follows this instance's while it shows it.
    void check_chain_link(const models::device_plugin_chain_model_data& data);
    void sync_device_plugin_chain();
    void sync_device_chain_index();
    // A selection made on the device's plug-in page moves the host's.
    void sync_plugin_chain_selection();
    void request_daw_parameter_page_if_needed();
    void insert_plugin(bool focused);
    void cancel_insertion(bool focused);
    void send(const touched_erp_tracker::plugin_actions& actions);
    void follow_up(const instance_client_action& action, bool focused);
    void follow_up_parameter_page(const instance_client_action& action, bool focused);
    void show_page_index(const models::view_address& address);
    void label_preset_buttons(bool focused);
    void track_page_change(instance_page page);
    void record_focus_event(instance_page page, std::string_view previous_page,
                            const std::optional<client_action>& button);

    instance_client_links links_;
    instance_models models_;
    std::shared_ptr<play_assist_observer> play_assist_observer_;
    // Null in tests that leave it out.
    std::shared_ptr<models::device_plugin_chain_model> device_chain_;
    std::shared_ptr<device_chain_observer> device_chain_observer_;
    std::unique_ptr<abstract_instance_device_specific_delegate> delegate_;
    std::unique_ptr<abstract_device_action_filter> filter_;
    view_address_memory addresses_;
    parameter_page_handler parameter_page_;
    fluxplay_page_event_filter fluxplay_filter_;
    browser_page_input browser_input_;
    browser_filter_focus browser_focus_;
    touched_erp_tracker touched_;
    log_burst_limiter unknown_parameter_log_{10};
    bool focused_ = false;
    bool adding_plugin_ = false;
    bool chain_linked_ = false;
};

}  // namespace vq::odr::renderer::pmx
