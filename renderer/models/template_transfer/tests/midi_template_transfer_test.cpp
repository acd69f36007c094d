/*
 * Checks the transfer record in both directions against msgpack input written as literals and
 * against the first bytes of packed output. Each test of the fixture captures the log, because a
 * missing or unknown key is reported there while the conversion still succeeds. Values of a wrong
 * type throw instead, and a registry must make no difference to either outcome.
 */
#include "models/midi_mappings/default_midi_template.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::protocol;
using namespace vq::odr::models::testing;
using vq::odr::midi_mappings::midi_template;
using lines = std::vector<std::string>;

// Full log lines up to the key, so that a test adds only the key's name.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

midi_template_transfer_event read(const msgpack_literal& input,
                                  const vq::msgpack_support::symbol_registry* registry = nullptr)
{
    // The handle owns the memory that the object points into, so it has to live until the
    // conversion has returned.
    const auto unpacked = input.unpacked();
    return convert_midi_template_transfer_event(unpacked.get(), registry);
}

class MidiTemplateTransfer : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(MidiTemplateTransfer, AnAbortWithoutDataHasNoTemplates)
{
    EXPECT_EQ(read(map({{"command", "abort"}})),
              (midi_template_transfer_event{midi_template_transfer_command::abort, {}}));
    EXPECT_EQ(log.lines(), lines{missing + "data"});
    // Without this the next comparison would also see the line logged for the first input.
    log.clear();

    EXPECT_EQ(read(map({})), midi_template_transfer_event{});
    // Missing keys are logged in the order of the record's field list.
    EXPECT_EQ(log.lines(), (lines{missing + "command", missing + "data"}));
}

TEST_F(MidiTemplateTransfer, TheCommandIsAnExactName)
{
    EXPECT_EQ(read(map({{"command", "import_response"}, {"data", array({map({{"template_name", "Pads"}})})}}))
                  .data.at(0)
                  .template_name,
              "Pads");
    // The command must be a STR with the exact spelling: 4 is the enum value of abort and is
    // refused all the same, as are another case and a BIN. Nil is not the same as a missing key:
    // it throws, both for the list and for an element.
    for (const auto& refused : {map({{"command", 4}}), map({{"command", "Abort"}}), map({{"command", bin("abort")}}),
                                map({{"data", nullptr}}), map({{"data", array({nullptr})}})}) {
        EXPECT_THROW(read(refused), msgpack::type_error);
    }
}

TEST_F(MidiTemplateTransfer, KeysAndTheCommandNeverTravelAsRegistryIds)
{
    // The ids follow the order of the names: command is 0, abort 1, data 2.
    const auto registry = registry_of({"command", "abort", "data"});

    // Key 0 would be "command" if ids were resolved. It counts as an unknown key instead, its
    // value is dropped, and the command keeps its default import_request.
    EXPECT_EQ(read(map({{0, "abort"}, {"data", array({})}}), registry.get()), midi_template_transfer_event{});
    EXPECT_EQ(log.lines(), (lines{unexpected + "0", missing + "command"}));
    // Likewise 1 is the id of "abort", but as a value it is only a number and throws.
    EXPECT_THROW(read(map({{"command", 1}}), registry.get()), msgpack::type_error);
}

TEST_F(MidiTemplateTransfer, AnExportRequestCarriesTheTemplatesInOrder)
{
    // One template filled with defaults and one with little more than a name, so the round trip
    // covers both kinds.
    midi_template strings = vq::odr::midi_mappings::make_default_midi_template();
    strings.template_name = "Strings";
    midi_template drums;
    drums.template_name = "Drums";
    const midi_template_transfer_event event{midi_template_transfer_command::export_request, {strings, drums}};

    const bytes encoded = written([&](auto& packer) { pack_midi_template_transfer_event(packer, event); });
    // Fixes the bytes only as far as the first template's name; reading everything back below
    // covers the rest, including the second template and the order of the two.
    const bytes start{0x82, 0xA7, 'c', 'o', 'm', 'm', 'a', 'n', 'd', 0xAE, 'e', 'x', 'p', 'o', 'r', 't', '_', 'r',
                      'e', 'q', 'u', 'e', 's', 't', 0xA4, 'd', 'a', 't', 'a', 0x92, 0x8A, 0xAD, 't', 'e', 'm', 'p',
                      'l', 'a', 't', 'e', '_', 'n', 'a', 'm', 'e', 0xA7, 'S', 't', 'r', 'i', 'n', 'g', 's'};
    EXPECT_EQ(bytes(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
    EXPECT_EQ(read(msgpack_literal::raw(encoded)), event);
    EXPECT_THAT(fmt::format("{}", event),
                ::testing::StartsWith("midi_template_transfer_event(command: export_request, "
                                      "data: midi_template_transfer_data(midi_templates: [\nindex: 0, data: (\n"
                                      "Name:\nStrings\n"));
}

}  // namespace
