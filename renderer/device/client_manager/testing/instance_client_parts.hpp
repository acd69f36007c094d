/*
 * Builds a real instance client for a test and surrounds it with objects whose state the test can
 * set and read. The make method hands the client the factory and the shared models of one parts
 * struct; the factory in turn supplies a recording delegate and the real action filter. What the
 * client reports to its host ends up as text in the recording host, and what it does to the lights
 * ends up in the delegate. The members of the parts struct have to outlive their use by a test,
 * since assertions read them after the client has run.
 */
#pragma once

#include "clients/instance/testing/describe_instance_action.hpp"
#include "device/client_manager/instance_client.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/pmx_mk3/delegates/instance_client_delegate.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <fmt/format.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

// An instance client with recording doubles of what it talks to, for tests
// of the client and of what delivers to it.
namespace vq::odr::renderer::testing {

using pmx::testing::describe_plugin_action;

// Plug-in actions and device-owned pages as the agent would get them.
class recording_instance_host final : public pmx::instance_client_host_observer {
public:
    void plugin_action(client_odr_client_name /*client*/, const protocol::plugin_action& action, bool /*focused*/) override
    {
        // Kept as text, without the client and the focused flag, so clients that share this host
        // can't be told apart here.
        actions.push_back(describe_plugin_action(action));
    }
    void plugin_actions(client_odr_client_name /*client*/, std::span<const protocol::plugin_action> list,
                        bool /*focused*/) override
    {
        // A batch is flattened: one call with two actions leaves the same record as two calls with
        // one action each.
        for (const auto& action : list) {
            actions.push_back(describe_plugin_action(action));
        }
    }
    void device_owned_state_changed(client_odr_client_name client,
                                    const odr::pmx::instance::device_owned_instance_client_state_data& state) override
    {
        // The page is written as its number; the rest of the state is not recorded.
        pages.push_back(fmt::format("{} {}", client, static_cast<int>(state.page)));
    }

    std::vector<std::string> actions;
    std::vector<std::string> pages;
};

// The Shift button and the touched encoders as a test sets them; counts the
// light refreshes.
class recording_instance_delegate final : public abstract_instance_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    void set_led_page(int page) override { led_page = page; }
    bool shift_held() const override { return shift; }
    std::uint32_t touched_encoders() const override { return touched; }
    // Stays empty even when a test sets bits in touched, as does the last touched encoder below.
    touched_encoder_list touch_order() const override { return {}; }
    std::optional<std::uint8_t> last_touched_encoder() const override { return std::nullopt; }
    void set_page_leds(bool on) override { page_leds = on; }
    void set_transport_leds(bool on) override { transport_leds = on; }

    int refreshes = 0;
    // Minus one means that no page has been set yet.
    int led_page = -1;
    bool shift = false;
    std::uint32_t touched = 0;
    bool page_leds = false;
    bool transport_leds = false;
};

// The keyboard's page-button filter and a recording delegate.
class instance_parts_factory final : public stub_delegate_factory {
public:
    std::unique_ptr<abstract_instance_device_specific_delegate> create_instance_delegate(
        pmx::instance_client_models) override
    {
        auto made = std::make_unique<recording_instance_delegate>();
        // The raw pointer is taken before ownership leaves with the return value. It is valid only
        // while the receiver keeps the delegate, and a second call overwrites it.
        delegate = made.get();
        return made;
    }
    std::unique_ptr<abstract_device_action_filter> create_instance_action_filter(
        std::shared_ptr<const odr::pmx::instance::instance_client_state> state) override
    {
        return std::make_unique<pmx_mk3::instance_client_action_filter>(std::move(state));
    }

    std::shared_ptr<models::device_plugin_chain_model> device_plugin_chain_model() const override { return chain; }

    // The last delegate made.
    recording_instance_delegate* delegate = nullptr;
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
};

struct instance_client_parts {
    std::shared_ptr<pmx::instance_client> make(std::string_view name, instance_info info = {})
    {
        // Clients made from the same parts share the host and all models, so a change to one model
        // is seen by each of them.
        return std::make_shared<pmx::instance_client>(
            client_odr_client_name(vq::symbol(name)), std::move(info), factory,
            pmx::instance_client_links{host, global_state, play_assist, settings, tracker, accessibility});
    }

    std::shared_ptr<recording_instance_host> host = std::make_shared<recording_instance_host>();
    instance_parts_factory factory;
    std::shared_ptr<pmx::global_state_model> global_state = std::make_shared<pmx::global_state_model>();
    // Has to be declared before play_assist, whose initialiser reads it: members are initialised
    // in declaration order.
    std::shared_ptr<models::fluxplay_engine_model> engines = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::global_play_assist_model> play_assist =
        std::make_shared<models::global_play_assist_model>(engines);
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>();
    // Null, like the hub below, unless a test assigns it before calling make.
    std::shared_ptr<abstract_data_tracker> tracker;
    std::shared_ptr<accessibility_hub> accessibility;
};

}  // namespace vq::odr::renderer::testing
