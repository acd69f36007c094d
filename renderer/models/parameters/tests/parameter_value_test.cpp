#include "models/parameters/parameter_value.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

parameter_value read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_parameter_value(unpacked.get(), registry);
}

class ParameterValue : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(ParameterValue, ReadsEachKindFromItsNameAndTwoFields)
{
    EXPECT_EQ(read(map({{"toggle_parameter", map({{"value", true}, {"display_value", nullptr}})}})),
              parameter_value(toggle_parameter_value{true, std::nullopt}));
    EXPECT_EQ(read(map({{"continuous_parameter", map({{"display_value", bin("1 dB")}, {"value", 1}})}})),
              parameter_value(continuous_parameter_value{1.0F, "1 dB"}));
    EXPECT_EQ(read(map({{"continuous_bipolar_parameter", map({{"value", -0.5}, {"display_value", "L50"}})}})),
              parameter_value(continuous_bipolar_parameter_value{-0.5F, "L50"}));
    EXPECT_EQ(log.lines(), lines{});

    EXPECT_EQ(read(map({{"discrete_parameter", map({{"index", 3}})}})),
              parameter_value(discrete_parameter_value{3, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{"warning: match_dictionary_elements: expected key missing: display_value"});
}

TEST_F(ParameterValue, WithARegistryTheKindAndKeysMayBeIds)
{
    const auto registry = registry_of({"discrete_bipolar_parameter", "index", "display_value"});

    EXPECT_EQ(read(map({{0, map({{1, 4294967295u}, {2, nullptr}})}}), registry.get()),
              parameter_value(discrete_bipolar_parameter_value{4294967295u, std::nullopt}));
    EXPECT_EQ(log.lines(), lines{});
    EXPECT_THROW(read(map({{0, map({})}})), msgpack::type_error);
    EXPECT_THROW(read(map({{3, map({})}}), registry.get()), msgpack::type_error);
}

TEST_F(ParameterValue, RefusesWrongKindsAndShapes)
{
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"discrete index -1", map({{"discrete_parameter", map({{"index", -1}, {"display_value", nullptr}})}})},
        {"33-bit index", map({{"discrete_parameter", map({{"index", 4294967296ull}})}})},
        {"nil continuous text", map({{"continuous_parameter", map({{"value", 0.5}, {"display_value", nullptr}})}})},
        {"toggle from an integer", map({{"toggle_parameter", map({{"value", 1}})}})},
        {"two kinds", map({{"toggle_parameter", map({})}, {"discrete_parameter", map({})}})},
        {"no kind", map({})},
        {"unknown kind", map({{"Toggle_parameter", map({})}})},
        {"record not a map", map({{"toggle_parameter", array({true})}})},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(read(input), msgpack::type_error) << what;
    }
}

TEST_F(ParameterValue, ParameterIdsFitThirtyTwoBits)
{
    const auto id = [](const msgpack_literal& input) {
        const auto unpacked = input.unpacked();
        return convert_parameter_id(unpacked.get(), nullptr);
    };
    EXPECT_EQ(id(4294967295u), vq::odr::parameter_id(4294967295u));
    EXPECT_EQ(id(0), vq::odr::parameter_id(0));
    for (const auto& refused : {msgpack_literal(4294967296ull), msgpack_literal(-1), msgpack_literal("7"),
                                msgpack_literal(7.0)}) {
        EXPECT_THROW(id(refused), msgpack::type_error);
    }
}

}  // namespace
