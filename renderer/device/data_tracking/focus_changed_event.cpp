#include "device/data_tracking/focus_changed_event.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace vq::odr::renderer {

protocol::data_tracking_event make_focus_changed_tracking_event(client_odr_client_name client,
                                                                std::string_view subpage,
                                                                std::string_view previous_page,
                                                                const std::optional<client_action>& button)
{
    protocol::data_tracking_event event;
    event.name = "Focus Changed";
    event.value.value = std::string(client.value().view());
    event.extra_values.emplace("Subpage", protocol::property_value{std::string(subpage)});
    event.extra_values.emplace("Previous Page", protocol::property_value{std::string(previous_page)});
    event.extra_values.emplace("Was Clicked", protocol::property_value{std::int64_t{button ? 1 : 0}});
    event.extra_values.emplace("Button", protocol::property_value{button ? fmt::format("{}", *button) : std::string()});
    return event;
}

}  // namespace vq::odr::renderer
