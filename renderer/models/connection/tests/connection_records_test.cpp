#include "models/connection/accessibility.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "models/connection/system_command.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

template <typename Reader>
auto read(Reader reader, const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return reader(unpacked.get(), registry);
}

class ConnectionRecords : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(ConnectionRecords, ANotificationLinkIsAbsentWhenNilAndWhenMissingButOnlyMissingWarns)
{
    const auto content = map({{"level", "error"}, {"title", "Disk full"}, {"description", bin("Free space")},
                              {"url_message", nullptr}, {"url", nullptr}});
    EXPECT_EQ(read(convert_notification_content, content),
              (notification_content{notification_level::error, "Disk full", "Free space", std::nullopt, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{});

    const auto no_url = map({{"level", "success"}, {"title", "Done"}, {"description", nullptr}, {"url_message", "Open"}});
    EXPECT_EQ(read(convert_notification_content, no_url),
              (notification_content{notification_level::success, "Done", std::nullopt, "Open", std::nullopt}));
    EXPECT_EQ(log.lines(), lines{missing + "url"});
}

TEST_F(ConnectionRecords, RefusesANilTitleAndAnUnknownLevel)
{
    EXPECT_THROW(read(convert_notification_content, map({{"title", nullptr}})), msgpack::type_error);
    EXPECT_THROW(read(convert_notification_content, map({{"level", "warning"}})), msgpack::type_error);
    EXPECT_THROW(read(convert_notification_content, map({{"level", "Info"}})), msgpack::type_error);
}

TEST_F(ConnectionRecords, NotificationKeysSentAsRegistryIdsAreUnexpected)
{
    const auto registry = registry_of({"level", "title", "description", "url_message", "url", "error"});

    EXPECT_EQ(read(convert_notification_content, map({{0, "error"}, {1, "t"}, {2, nullptr}, {3, nullptr}, {4, nullptr}}),
                   registry.get()),
              notification_content{});
    EXPECT_EQ(log.lines(), (lines{unexpected + "0", unexpected + "1", unexpected + "2", unexpected + "3",
                                  unexpected + "4", missing + "level", missing + "title", missing + "description",
                                  missing + "url_message", missing + "url"}));
    EXPECT_THROW(read(convert_notification_content, map({{"level", 5}}), registry.get()), msgpack::type_error);
}

TEST_F(ConnectionRecords, GlobalAndClientNotificationsNestTheContent)
{
    const auto content = map({{"level", "update"}, {"title", "New"}, {"description", nullptr},
                              {"url_message", nullptr}, {"url", "https://example.invalid"}});
    const notification_content expected{notification_level::update, "New", std::nullopt, std::nullopt,
                                        "https://example.invalid"};

    EXPECT_EQ(read(convert_global_notification, map({{"notification", content}, {"blocking_state", "requires_restart"}})),
              (global_notification{blocking_state::requires_restart, expected}));
    EXPECT_EQ(read(convert_client_notification, map({{"notification", content}})), client_notification{expected});
    EXPECT_EQ(log.lines(), lines{});
    EXPECT_THROW(read(convert_global_notification, map({{"blocking_state", "blocking"}})), msgpack::type_error);
}

TEST_F(ConnectionRecords, InstanceTypesAreExactNames)
{
    using vq::odr::convert_instance_info;
    using vq::odr::instance_info;
    using vq::odr::instance_type;

    EXPECT_EQ(read(convert_instance_info, map({{"name", "Synth 1"}, {"version", bin("2.0")}, {"type", "audio_unit"}})),
              (instance_info{"Synth 1", "2.0", instance_type::audio_unit}));
    EXPECT_THROW(read(convert_instance_info, map({{"type", "VST3"}})), msgpack::type_error);
    EXPECT_THROW(read(convert_instance_info, map({{"name", 1}})), msgpack::type_error);
}

TEST_F(ConnectionRecords, SystemCommandsByExactNameOrWithARegistryById)
{
    using vq::odr::system::convert_system_command;
    using vq::odr::system::system_command;
    const auto registry = registry_of({"reboot_for_dfu", "title"});

    EXPECT_EQ(read(convert_system_command, "reboot"), system_command::reboot);
    EXPECT_EQ(read(convert_system_command, "set_log_level_trace"), system_command::set_log_level_trace);
    EXPECT_EQ(read(convert_system_command, "restart_renderer"), system_command::restart_renderer);
    EXPECT_EQ(read(convert_system_command, 0, registry.get()), system_command::reboot_for_dfu);
    EXPECT_EQ(read(convert_system_command, "self_test", registry.get()), system_command::self_test);

    for (const auto& refused : {msgpack_literal("Reboot"), msgpack_literal("reboot "), msgpack_literal(0),
                                bin("reboot"), msgpack_literal(nullptr)}) {
        EXPECT_THROW(read(convert_system_command, refused), msgpack::type_error);
    }
    EXPECT_THROW(read(convert_system_command, 1, registry.get()), msgpack::type_error);
    EXPECT_THROW(read(convert_system_command, 2, registry.get()), msgpack::type_error);
}

TEST_F(ConnectionRecords, EachSystemCommandIsFoundByItsName)
{
    using vq::odr::system::convert_system_command;
    using vq::odr::system::system_command;
    using vq::odr::system::system_command_name;
    const char* const names[] = {"restart_renderer",   "reboot",           "set_log_level_default",
                                 "set_log_level_trace", "request_application_log", "request_system_log",
                                 "request_crashdumps", "self_test",        "enable_serial_console",
                                 "reboot_for_dfu"};
    for (std::uint8_t value = 0; value < 10; ++value) {
        const auto command = static_cast<system_command>(value);
        EXPECT_EQ(system_command_name(command), names[value]);
        EXPECT_EQ(read(convert_system_command, names[value]), command) << names[value];
    }
    EXPECT_THROW(system_command_name(static_cast<system_command>(10)), std::out_of_range);
}

TEST_F(ConnectionRecords, TheAccessibilityStatusTakesABooleanAndItsKeyById)
{
    using vq::odr::protocol::accessibility_status;
    using vq::odr::protocol::convert_accessibility_status;
    const auto registry = registry_of({"connected"});

    EXPECT_EQ(read(convert_accessibility_status, map({{"connected", true}})), accessibility_status{true});
    EXPECT_EQ(read(convert_accessibility_status, map({{0, true}}), registry.get()), accessibility_status{true});
    EXPECT_EQ(log.lines(), lines{});
    EXPECT_THROW(read(convert_accessibility_status, map({{"connected", 1}})), msgpack::type_error);
}

}  // namespace
