/*
 * Test doubles that stand in for the models, engines, screen observers and outputs the device
 * application talks to. Those built with an event_log& append lines to it and hold only a
 * reference, so the test's log must outlive them; the tracker, the mediator, the report sender and
 * the accessible display collect into public members of their own instead. The two model doubles
 * also pass notifications on to their observers, so one page change shows in the log as a chain:
 * an observer added, the model's notification, then the observers' own lines.
 */
#pragma once

#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "device/accessibility/testing/recording_sender.hpp"
#include "device/pmx_mk3/controls_table.hpp"
#include "device/pmx_mk3/pmx_mk3.hpp"
#include "qml/screen/device_display_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The parts around the device application for tests: each writes what it is
// asked into one shared log, as "<part>: <what>", so that a test sees the
// order of everything the device application set off.
namespace vq::odr::renderer::pmx_mk3::testing {

using event_log = std::vector<std::string>;

// Works as a small model as well as a recorder: it keeps its observers and calls them on notify.
// data_ has no setter, so observers get default-constructed data each time.
class recording_fluxplay_engine_model final : public abstract_fluxplay_engine_model {
public:
    explicit recording_fluxplay_engine_model(event_log& log) : log_(log) {}

    // The observers are named by the test, so that the log can say who
    // was added.
    void name(const std::shared_ptr<observer>& observer, std::string name) { names_.push_back({observer, name}); }

    void add_observer(std::shared_ptr<observer> observer) override
    {
        // Logged before the duplicate check, so a repeated add leaves a second line but no second
        // entry. The name also has to be read before observer is moved into the list.
        log_.push_back("engine + " + name_of(observer));
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
            observers_.push_back(std::move(observer));
        }
    }
    void remove_observer(const std::shared_ptr<observer>& observer) override
    {
        // Logged whether or not the observer is in the list; detachPageObservers therefore leaves
        // a line here for each non-empty engine observer it tries.
        log_.push_back("engine - " + name_of(observer));
        std::erase(observers_, observer);
    }
    const vq::odr::models::fluxplay_engine_model_data& data() const override { return data_; }
    engine_mode mode() const override { return mode_; }
    void set_mode(engine_mode mode) override
    {
        // Records the number of the enumerator and changes what mode() returns, without notifying
        // the observers.
        log_.push_back(fmt::format("engine: mode {}", static_cast<int>(mode)));
        mode_ = mode;
    }
    void notify_model_changed() override
    {
        log_.push_back("engine: notify");
        // Iterates over a copy, since an observer may add or remove observers while it is called,
        // which would invalidate iterators into observers_. One removed during the loop still gets
        // this call.
        for (const auto observers = observers_; const auto& observer : observers) {
            observer->model_changed(data_);
        }
    }
    void notify_midi_configuration_changed() override
    {
        log_.push_back("engine: notify MIDI configuration");
        for (const auto observers = observers_; const auto& observer : observers) {
            observer->midi_configuration_changed(data_);
        }
    }

    const std::vector<std::shared_ptr<observer>>& observers() const { return observers_; }

private:
    // The first matching entry wins, so naming an observer twice keeps the first name. An observer
    // the test did not name gets the fallback.
    std::string name_of(const std::shared_ptr<observer>& observer) const
    {
        for (const auto& [known, name] : names_) {
            if (known == observer) {
                return name;
            }
        }
        return "device observer";
    }

    event_log& log_;
    engine_mode mode_ = engine_mode::standalone;
    vq::odr::models::fluxplay_engine_model_data data_;
    std::vector<std::shared_ptr<observer>> observers_;
    std::vector<std::pair<std::shared_ptr<observer>, std::string>> names_;
};

// Same scheme as the engine double, but its lines carry no observer name, and observers are handed
// the model itself, whose data() gives them the values.
class recording_global_play_assist_model final : public abstract_global_play_assist_model {
public:
    explicit recording_global_play_assist_model(event_log& log) : log_(log) {}

    void add_observer(std::shared_ptr<observer> observer) override
    {
        log_.push_back("play assist +");
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
            observers_.push_back(std::move(observer));
        }
    }
    void remove_observer(const std::shared_ptr<observer>& observer) override
    {
        log_.push_back("play assist -");
        std::erase(observers_, observer);
    }
    void notify_model_changed() override
    {
        log_.push_back("play assist: notify");
        for (const auto observers = observers_; const auto& observer : observers) {
            observer->model_changed(*this);
        }
    }
    const models::global_play_assist_data& data() const override { return play; }

    // Public so that a test can fill it before a page change; notify_model_changed does not copy
    // it, so observers see the values of that moment.
    models::global_play_assist_data play;

private:
    event_log& log_;
    std::vector<std::shared_ptr<observer>> observers_;
};

class recording_keyglow_engine final : public abstract_keyglow_engine {
public:
    explicit recording_keyglow_engine(event_log& log) : log_(log) {}

    void set_global_led_color(vq::symbol color) override { log_.push_back(fmt::format("key glow: colour {}", color)); }
    void set_midi_template(const midi_mappings::midi_template& midi_template) override
    {
        log_.push_back(fmt::format("key glow: template {}", midi_template.template_name));
    }
    void set_root_key(std::uint8_t key) override { log_.push_back(fmt::format("key glow: root key {}", key)); }
    // Only the arrival is logged; the engine data is not looked at.
    void fluxplay_engine_changed(const vq::odr::models::fluxplay_engine_model_data&) override
    {
        log_.push_back("key glow: engine model");
    }
    void note_on_state_changed(const midi_note_on_state&) override { log_.push_back("key glow: notes"); }
    void client_keyglow_changed(const odr::pmx::keyglow::keyglow_model_data& key_lights) override
    {
        // A model with 3 key lights logs "key glow: 3 client key lights". std::get throws if the
        // variant holds neither alternative, so a further alternative needs its own branch.
        log_.push_back(std::holds_alternative<odr::pmx::keyglow::device_owned_keyglow>(key_lights)
                           ? "key glow: device owned"
                           : fmt::format("key glow: {} client key lights",
                                         std::get<odr::pmx::keyglow::key_lights>(key_lights).size()));
    }

private:
    event_log& log_;
};

// One observer of every screen model; logs "<name>: <slot>".
class recording_display_observer final
    : public rate_limited_display_observer<models::mixer_viewmodel::observer>,
      public rate_limited_display_observer<models::device_parameter_page_model::observer>,
      public rate_limited_display_observer<pmx::midi::parameter_pages_model::observer>,
      public models::plugin_chain_model::observer,
      public models::device_browser_model::observer,
      public odr::pmx::settings::settings_model::observer,
      public models::fluxplay_model::observer,
      public abstract_fluxplay_engine_model::observer,
      public odr::pmx::instance::instance_client_state::observer {
public:
    // The name is what tells the log lines apart, as the model_changed overloads for the different
    // models all note the same text.
    recording_display_observer(event_log& log, std::string name) : log_(log), name_(std::move(name)) {}

    // Both rate-limited bases.
    void flush() override { note("flush"); }
    // mixer
    void model_changed(const models::mixer_viewmodel&) override { note("model_changed"); }
    void meters_changed(const models::mixer_viewmodel&) override { note("meters_changed"); }
    void track_property_changed(const models::mixer_viewmodel&, std::int32_t, models::track_info_property) override
    {
        note("track_property_changed");
    }
    // parameter pages
    void model_changed(const models::device_parameter_page_model&) override { note("model_changed"); }
    void device_owned_viewstate_changed(const models::parameter_page_device_owned_viewstate&) override
    {
        note("device_owned_viewstate_changed");
    }
    void host_owned_viewstate_changed(const models::device_parameter_page_model&) override
    {
        note("host_owned_viewstate_changed");
    }
    void plugin_data_changed(const models::device_parameter_page_model&) override { note("plugin_data_changed"); }
    void plugin_data_property_changed(const models::device_parameter_page_model&,
                                      models::parameter_page_plugin_data_property) override
    {
        note("plugin_data_property_changed");
    }
    void parameter_value_changed(const models::device_parameter_page_model&, odr::parameter_id) override
    {
        note("parameter_value_changed");
    }
    void page_list_offset_changed(const models::parameter_page_list_state& state) override
    {
        // The two values are part of the line, so tests comparing it check the offset and the
        // Shift state too.
        note(fmt::format("page_list_offset_changed {} {}", state.page_list_offset, state.shift_held));
    }
    // MIDI parameter pages
    void model_changed(const pmx::midi::parameter_pages_model&) override { note("model_changed"); }
    // plug-in chain
    void model_changed(const models::plugin_chain_model&) override { note("model_changed"); }
    void current_plugin_index_changed(std::int32_t) override { note("current_plugin_index_changed"); }
    // browser
    void model_changed(const models::device_browser_model&) override { note("model_changed"); }
    void data_changed(const models::device_browser_model&) override { note("data_changed"); }
    void settings_changed(const models::browser_settings&) override { note("settings_changed"); }
    // settings
    void model_changed(const odr::pmx::settings::settings_model_data&) override { note("model_changed"); }
    // host Fluxplay model: remembers which one
    void model_changed(const models::fluxplay_model& model) override
    {
        last_fluxplay_model = &model;
        note("model_changed");
    }
    // engine model
    void model_changed(const vq::odr::models::fluxplay_engine_model_data&) override { note("model_changed"); }
    void midi_configuration_changed(const vq::odr::models::fluxplay_engine_model_data&) override
    {
        note("midi_configuration_changed");
    }
    // instance client state
    void host_owned_instance_client_state_changed(const odr::pmx::instance::host_owned_instance_client_state_data&)
        override
    {
        note("host_owned_instance_client_state_changed");
    }
    // Adds nothing to the log, so a test cannot see this call.
    void unassigned_notification_b(const odr::pmx::instance::host_owned_instance_client_state_data&) override {}

    // Not owned, and null until a Fluxplay model first notifies; it may be dereferenced only while
    // that model lives.
    const models::fluxplay_model* last_fluxplay_model = nullptr;

private:
    void note(std::string_view what) { log_.push_back(fmt::format("{}: {}", name_, what)); }

    event_log& log_;
    std::string name_;
};

// Every screen observer, each named after its place.
inline display_observers make_recording_display_observers(event_log& log)
{
    const auto make = [&log](std::string name) { return std::make_shared<recording_display_observer>(log, name); };
    display_observers observers;
    observers.mixer = make("mixer");
    observers.mixer_limited = make("mixer limited");
    observers.parameter = make("parameter");
    observers.plugin_chain = make("plugin chain");
    observers.browser = make("browser");
    const auto settings = make("settings");
    // One object fills both places, so settings changes and MIDI configuration changes on the
    // settings page both appear under "settings".
    observers.settings = {settings, settings};
    observers.midi_template_browser = make("template browser");
    observers.midi_template_editor = make("template editor");
    observers.fluxplay = make("fluxplay");
    observers.fluxplay_engine = make("fluxplay engine");
    observers.instance_client_state = make("instance state");
    observers.midi_parameter = make("midi parameter");
    // text_input is not filled; watchTextInput returns early when that observer is empty.
    return observers;
}

// Runs every change at once on its own display model and logs the page.
class recording_display_controller final : public AbstractDeviceDisplayController {
public:
    explicit recording_display_controller(event_log& log)
        : log_(log), model_(std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial"))
    {
    }

    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
    {
        // The change runs inside the call, so its effects are visible when updateDeviceModel
        // returns. The page is logged after each change, also one that only shows a notification,
        // where the line repeats the page already active.
        change(model_);
        log_.push_back(fmt::format("page {}", model_.activePage()));
    }
    // Writes no log line, so a test can inspect the display model without disturbing the order it
    // checks.
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model_); }

private:
    event_log& log_;
    DeviceDisplayModel model_;
};

class recording_parser_mediator final : public renderer::testing::null_parser_renderer_mediator {
public:
    void sendDeviceProperties(protocol::device_properties properties) override
    {
        sent.push_back(std::move(properties));
    }
    std::vector<protocol::device_properties> sent;
};

class recording_report_sender final : public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    // Copied, since the report belongs to the caller and is only referenced during the call.
    void sendHIDReport(const std::vector<std::uint8_t>& report) override { reports.push_back(report); }
    std::vector<std::vector<std::uint8_t>> reports;
};

// Usage-data events with integer values, as "<name> <value>".
class recording_tracker final : public abstract_data_tracker {
public:
    void record_event(protocol::data_tracking_event& event) override
    {
        // std::get throws for an event whose value is not a std::int64_t, so this double suits
        // integer events only; "Accessibility Mode" with the value 1 becomes "Accessibility Mode
        // 1".
        events.push_back(fmt::format("{} {}", event.name, std::get<std::int64_t>(event.value.value)));
    }
    std::vector<std::string> events;
};

// The hub as the application fills it, its events recorded.
inline std::shared_ptr<accessibility_hub> make_described_hub(
    renderer::testing::recording_sender& sender,
    accessibility_hub::clock_function clock = std::chrono::steady_clock::now)
{
    // A test passes its own clock to control the hub's time; the default is the real steady clock.
    auto hub = std::make_shared<accessibility_hub>(sender.function(), std::move(clock));
    // Fills in the controls, so that a lookup such as find(0, 0) yields an entry with its text,
    // "Shift".
    describe_controls(*hub);
    return hub;
}

// Keeps the observers that subscribe and counts the requests for a full
// update.
class recording_accessible_display final : public AbstractDisplayAccessibleMediator {
public:
    // Each add is stored, repeats included, and the shared pointers keep the observers alive so
    // that a test can call them directly.
    void addButtonRowObserver(std::shared_ptr<pmx::common_button_row_model::observer> observer) override
    {
        buttons.push_back(std::move(observer));
    }
    void addErpRowObserver(std::shared_ptr<pmx::common_erp_row_model::observer> observer) override
    {
        erps.push_back(std::move(observer));
    }
    void addScreenObserver(std::shared_ptr<pmx::accessible_screen_model::observer> observer) override
    {
        screens.push_back(std::move(observer));
    }
    // Only counts; the kept observers are not called.
    void forceUpdate() override { ++updates; }

    std::vector<std::shared_ptr<pmx::common_button_row_model::observer>> buttons;
    std::vector<std::shared_ptr<pmx::common_erp_row_model::observer>> erps;
    std::vector<std::shared_ptr<pmx::accessible_screen_model::observer>> screens;
    int updates = 0;
};

}  // namespace vq::odr::renderer::pmx_mk3::testing
