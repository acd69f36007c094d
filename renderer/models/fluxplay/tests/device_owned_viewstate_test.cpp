#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models;
using namespace vq::odr::models::testing;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

fluxplay_device_owned_viewstate read(const msgpack_literal& input,
                                     const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_fluxplay_device_owned_viewstate(unpacked.get(), registry);
}

class FluxplayViewstate : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(FluxplayViewstate, ReadsTheFocusByExactNameAndThePageAsAByte)
{
    EXPECT_EQ(read(map({{"focus", "scale"}, {"page", 3}})),
              (fluxplay_device_owned_viewstate{fluxplay_focus_engine::scale, 3}));
    EXPECT_EQ(read(map({{"page", 255}, {"focus", "arpeggiator"}})),
              (fluxplay_device_owned_viewstate{fluxplay_focus_engine::arpeggiator, 255}));
    EXPECT_EQ(log.lines(), lines{});

    for (const auto& refused : {map({{"focus", "Scale"}}), map({{"focus", bin("scale")}}), map({{"page", 256}}),
                                map({{"page", -1}}), map({{"page", 2.0}}), map({{"focus", 1}})}) {
        EXPECT_THROW(read(refused), msgpack::type_error);
    }
}

TEST_F(FluxplayViewstate, MissingAndRepeatedKeysAreLogged)
{
    EXPECT_EQ(read(map({{"page", 1}})), (fluxplay_device_owned_viewstate{fluxplay_focus_engine::arpeggiator, 1}));
    EXPECT_EQ(log.lines(), lines{missing + "focus"});
    log.clear();

    EXPECT_EQ(read(map({{"page", 2}, {"focus", "scale"}, {"page", 3}})),
              (fluxplay_device_owned_viewstate{fluxplay_focus_engine::scale, 2}));
    EXPECT_EQ(log.lines(), lines{unexpected + "\"page\""});
}

TEST_F(FluxplayViewstate, WithARegistryKeysAndTheFocusMayBeIds)
{
    const auto registry = registry_of({"scale", "focus", "page"});

    EXPECT_EQ(read(map({{1, 0}, {2, 4}}), registry.get()),
              (fluxplay_device_owned_viewstate{fluxplay_focus_engine::scale, 4}));
    EXPECT_EQ(read(map({{"focus", "scale"}}), registry.get()).focus, fluxplay_focus_engine::scale);
    EXPECT_THROW(read(map({{"focus", 2}}), registry.get()), msgpack::type_error);
    EXPECT_THROW(read(map({{"focus", 3}}), registry.get()), msgpack::type_error);
    log.clear();

    // Without a registry an integer key names nothing.
    EXPECT_EQ(read(map({{1, "scale"}})), fluxplay_device_owned_viewstate{});
    EXPECT_EQ(log.lines(), (lines{unexpected + "1", missing + "focus", missing + "page"}));
}

TEST_F(FluxplayViewstate, WritesFocusThenPageWithRegisteredNamesAsIds)
{
    const fluxplay_device_owned_viewstate viewstate{fluxplay_focus_engine::scale, 200};
    const auto registry = registry_of({"page", "scale"});

    EXPECT_EQ(written([&](auto& packer) { pack_fluxplay_device_owned_viewstate(packer, nullptr, viewstate); }),
              map({{"focus", "scale"}, {"page", 200u}}).encoded());
    EXPECT_EQ(written([&](auto& packer) { pack_fluxplay_device_owned_viewstate(packer, registry.get(), viewstate); }),
              map({{"focus", 1}, {0, 200u}}).encoded());
}

}  // namespace
