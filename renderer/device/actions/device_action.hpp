#pragma once

#include "models/browser/browser_model.hpp"
#include "models/instance/instance_client_state.hpp"
#include "models/key_glow/client_keyglow_model.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "models/parameters/parameter_page_model.hpp"
#include "models/plugin_chain/plugin_chain_model.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

namespace vq::odr::renderer {
class notification_model;
class text_input_model;
}
namespace vq::odr::renderer::pmx::midi {
class parameter_pages_model;
}

// What a client asks of the device: the models and the page the screen
// shows, the focus, and the requests that the global state client's filter
// takes. The alternative's index is the action's tag.
namespace vq::odr::renderer::actions::device_actions {

// A model a client publishes for the screen; empty when it takes its model
// back. The model's name says which kind the device expects.
using odr_model = std::variant<std::monostate, std::shared_ptr<models::mixer_viewmodel>,
                               std::shared_ptr<models::device_browser_model>,
                               std::shared_ptr<models::device_parameter_page_model>,
                               std::shared_ptr<models::plugin_chain_model>,
                               std::shared_ptr<odr::pmx::client_keyglow_model>,
                               std::shared_ptr<odr::pmx::instance::instance_client_state>,
                               std::shared_ptr<const notification_model>,
                               std::shared_ptr<pmx::midi::parameter_pages_model>,
                               std::shared_ptr<text_input_model>>;

struct set_odr_model {
    vq::symbol name;
    odr_model model;
};

struct set_page {
    vq::symbol name;
};

struct request_focus {
    client_odr_client_name client;
};

struct release_focus {
    client_odr_client_name client;
};

// The DAW focused the plug-in of this identifier. The text belongs to the
// sender and lives as long as the action is carried out.
struct follow_genericdaw_focus {
    std::string_view identifier;
};

// An instance client names the DAW plug-in it shows; without an identifier
// it drops its mappings.
struct set_plugin_identifier {
    client_odr_client_name client;
    std::optional<std::string_view> identifier;
};

// The best instance client is asked to take the focus, showing this page
// when one is given.
struct request_instance_focus {
    std::optional<vq::symbol> page;
};

struct set_tempo {
    float tempo = 0.0F;
};

struct request_daw_parameter_page {};

using device_action = std::variant<set_odr_model, set_page, request_focus, release_focus, follow_genericdaw_focus,
                                   set_plugin_identifier, request_instance_focus, set_tempo,
                                   request_daw_parameter_page>;

}  // namespace vq::odr::renderer::actions::device_actions

namespace vq::odr::renderer {

using actions::device_actions::device_action;

}  // namespace vq::odr::renderer

// The alternative's name and its fields: "set_page mixer", "set_tempo 120",
// "set_plugin_identifier instance_00 plugin-1".
template <>
struct fmt::formatter<vq::odr::renderer::device_action> : fmt::formatter<std::string_view> {
    format_context::iterator format(const vq::odr::renderer::device_action& action, format_context& context) const;
};
