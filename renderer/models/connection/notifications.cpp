#include "models/connection/notifications.hpp"

#include "models/codec/record_codec.hpp"

namespace vq::odr::codec {

template <>
struct enum_names<models::notification_level> {
    static constexpr name_list<4> names{"info", "update", "error", "success"};
};

template <>
struct enum_names<models::blocking_state> {
    static constexpr name_list<3> names{"focus_releasable", "focus_unreleasable", "requires_restart"};
};

template <>
struct record_layout<models::notification_content> {
    using record = models::notification_content;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"level", &record::level},
        field{"title", &record::title},
        field{"description", &record::description},
        field{"url_message", &record::url_message},
        field{"url", &record::url},
    };
};

template <>
struct record_layout<models::global_notification> {
    using record = models::global_notification;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"blocking_state", &record::blocking_state},
        field{"notification", &record::notification},
    };
};

template <>
struct record_layout<models::client_notification> {
    using record = models::client_notification;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"notification", &record::notification}};
};

}  // namespace vq::odr::codec

namespace vq::odr::models {

notification_content convert_notification_content(const msgpack::object& object,
                                                  const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<notification_content>(object, registry);
}

global_notification convert_global_notification(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<global_notification>(object, registry);
}

client_notification convert_client_notification(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<client_notification>(object, registry);
}

}  // namespace vq::odr::models
