#pragma once

#include "base/msgpack_support/symbol_registry.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Notifications that the agent asks the device to show, for everybody or for
// one client. They are read with text keys and names only, also when the
// connection has a registry.
namespace vq::odr::models {

enum class notification_level : std::uint8_t {
    info = 0,
    update = 1,
    error = 2,
    success = 3,
};

struct notification_content {
    notification_level level = notification_level::info;
    std::string title;
    std::optional<std::string> description;
    // The text of the link and its target.
    std::optional<std::string> url_message;
    std::optional<std::string> url;

    friend bool operator==(const notification_content&, const notification_content&) = default;
};

enum class blocking_state : std::uint8_t {
    focus_releasable = 0,
    focus_unreleasable = 1,
    requires_restart = 2,
};

// The argument of "global_notification".
struct global_notification {
    models::blocking_state blocking_state = models::blocking_state::focus_releasable;
    notification_content notification;

    friend bool operator==(const global_notification&, const global_notification&) = default;
};

// The second argument of "client_notification", after the client's name.
struct client_notification {
    notification_content notification;

    friend bool operator==(const client_notification&, const client_notification&) = default;
};

notification_content convert_notification_content(const msgpack::object& object,
                                                  const msgpack_support::symbol_registry* registry);
global_notification convert_global_notification(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry);
client_notification convert_client_notification(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry);

}  // namespace vq::odr::models
